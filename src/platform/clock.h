#pragma once

#include "platform/timestamp.h"

namespace ordax {

// The PC clock. Everything that reads or sets the time goes through this, so tests
// and the replay tool can drive time themselves.
class Clock {
 public:
  virtual ~Clock() = default;
  // Current local date and time.
  virtual Timestamp Now() = 0;
  // Sets the local date and time; returns false when the system refused.
  virtual bool SetLocalTime(const LocalDateTime& dt) = 0;
  // Standard-time bias in minutes: UTC = local time + bias.
  virtual int TimeZoneBias() = 0;
};

// The system clock. A refused clock set (it needs CAP_SYS_TIME) is reported in
// one line on stderr.
class SystemClock final : public Clock {
 public:
  Timestamp Now() override;
  bool SetLocalTime(const LocalDateTime& dt) override;
  int TimeZoneBias() override;
};

// A clock that reads whatever it was last set to; SetLocalTime moves it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Timestamp now = 0, int bias = 0) : now_(now), bias_(bias) {}
  Timestamp Now() override { return now_; }
  bool SetLocalTime(const LocalDateTime& dt) override {
    now_ = EncodeDateTime(dt);
    ++setCount_;
    return true;
  }
  int TimeZoneBias() override { return bias_; }

  void Set(Timestamp now) { now_ = now; }
  int SetCount() const { return setCount_; }

 private:
  Timestamp now_;
  int bias_;
  int setCount_ = 0;
};

}  // namespace ordax
