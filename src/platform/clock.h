#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>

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
  // The time-zone bias in force now, daylight saving included, in minutes:
  // UTC = local time + bias.
  virtual int TimeZoneBias() = 0;
  // The bias in force at a moment given as seconds since 1970-01-01 00:00 UTC.
  virtual int TimeZoneBiasAt(std::int64_t utcSeconds) = 0;
};

// The system clock. Without a fixed bias, local time and the bias are the
// machine's time zone (TZ), summer time included. With one, local time is UTC
// less that bias all year round, whatever the zone: an event abroad, or a rally
// clock kept on another zone. A refused clock set (it needs CAP_SYS_TIME) is
// reported in one line on stderr.
class SystemClock final : public Clock {
 public:
  explicit SystemClock(std::optional<int> fixedBias = std::nullopt) : fixedBias_(fixedBias) {}
  Timestamp Now() override;
  bool SetLocalTime(const LocalDateTime& dt) override;
  int TimeZoneBias() override;
  int TimeZoneBiasAt(std::int64_t utcSeconds) override;

 private:
  std::optional<int> fixedBias_;
  // The local calendar of the last whole second read: the display reads the
  // clock twenty times a second, and the zone's rules change only on whole
  // seconds.
  std::mutex secondLock_;
  std::optional<std::time_t> second_;
  std::tm secondTm_{};
};

// The bias of the machine's time zone in force at a moment (seconds since
// 1970-01-01 00:00 UTC); a moment the system cannot convert gives the bias in
// force now.
int LocalZoneBiasAt(std::int64_t utcSeconds);
// The same for a local date and time of the machine's zone: in the hour that a
// change of offset repeats, the system picks one of the two.
int LocalZoneBiasAtLocalTime(Timestamp local);

// A clock that reads whatever it was last set to; SetLocalTime moves it. Its
// bias is fixed unless a zone is given, which then answers TimeZoneBiasAt.
class ManualClock final : public Clock {
 public:
  using Zone = std::function<int(std::int64_t utcSeconds)>;

  explicit ManualClock(Timestamp now = 0, int bias = 0) : now_(now), bias_(bias) {}
  Timestamp Now() override { return now_; }
  bool SetLocalTime(const LocalDateTime& dt) override {
    now_ = EncodeDateTime(dt);
    ++setCount_;
    return true;
  }
  int TimeZoneBias() override { return bias_; }
  int TimeZoneBiasAt(std::int64_t utcSeconds) override { return zone_ ? zone_(utcSeconds) : bias_; }

  void Set(Timestamp now) { now_ = now; }
  void SetBias(int bias) { bias_ = bias; }
  void SetZone(Zone zone) { zone_ = std::move(zone); }
  int SetCount() const { return setCount_; }

 private:
  Timestamp now_;
  int bias_;
  Zone zone_;
  int setCount_ = 0;
};

}  // namespace ordax
