#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.h"

namespace ordax {
namespace {

// Sets TZ for one test and puts the old value back after it.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneScope() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

constexpr std::int64_t kJuly10At8Utc = 1720598400;
constexpr std::int64_t kJanuary10At8Utc = 1704873600;

bool HaveZone(const char* name) {
  return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + name);
}

TEST(SystemClock, TheBiasIsTheOneInForceSummerTimeIncluded) {
  if (!HaveZone("Europe/Berlin")) GTEST_SKIP() << "no /usr/share/zoneinfo/Europe/Berlin (tzdata)";
  const ZoneScope zone("Europe/Berlin");
  EXPECT_EQ(LocalZoneBiasAt(kJuly10At8Utc), -120);
  EXPECT_EQ(LocalZoneBiasAt(kJanuary10At8Utc), -60);
  SystemClock clock;
  EXPECT_EQ(clock.TimeZoneBiasAt(kJuly10At8Utc), -120);
  // Now, whatever the season the test runs in.
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  EXPECT_EQ(clock.TimeZoneBias(), local.tm_isdst > 0 ? -120 : -60);
}

TEST(SystemClock, ZonesWithoutSummerTimeKeepTheirBiasAllYear) {
  for (const char* name : {"Asia/Tokyo", "JST-9"}) {
    if (name[0] == 'A' && !HaveZone(name)) continue;
    const ZoneScope zone(name);
    EXPECT_EQ(LocalZoneBiasAt(kJuly10At8Utc), -540) << name;
    EXPECT_EQ(LocalZoneBiasAt(kJanuary10At8Utc), -540) << name;
    EXPECT_EQ(SystemClock().TimeZoneBias(), -540) << name;
  }
}

TEST(SystemClock, AFixedBiasHoldsAllYearAndGivesTheLocalTimeOfIt) {
  const ZoneScope zone("JST-9");
  SystemClock clock(-120);
  EXPECT_EQ(clock.TimeZoneBias(), -120);
  EXPECT_EQ(clock.TimeZoneBiasAt(kJanuary10At8Utc), -120);
  // Now() is UTC + 2 h, not the zone's UTC + 9 h.
  const double before = static_cast<double>(::time(nullptr));
  const Timestamp now = clock.Now();
  const double after = static_cast<double>(::time(nullptr)) + 1;
  const double utc = (now - 25569) * 86400 - 7200;
  EXPECT_GE(utc, before - 0.5);
  EXPECT_LE(utc, after);
}

// Read up to a change of second, in a zone and with a fixed bias: every reading
// lies between the system's time before and after it, the second included.
TEST(SystemClock, ReadingsFollowTheSecondsAsTheyGoBy) {
  const ZoneScope zone("JST-9");
  SystemClock zoned, fixed(-120);
  const struct {
    SystemClock& clock;
    double offsetSeconds;
  } clocks[] = {{zoned, 9 * 3600.0}, {fixed, 2 * 3600.0}};
  for (const auto& c : clocks) {
    const time_t first = ::time(nullptr);
    for (int k = 0; k < 300; ++k) {
      timespec a{}, b{};
      ::clock_gettime(CLOCK_REALTIME, &a);
      const Timestamp now = c.clock.Now();
      ::clock_gettime(CLOCK_REALTIME, &b);
      const double utc = (now - 25569) * 86400 - c.offsetSeconds;
      ASSERT_GE(utc, static_cast<double>(a.tv_sec) + static_cast<double>(a.tv_nsec) * 1e-9 - 0.001)
          << k;
      ASSERT_LE(utc, static_cast<double>(b.tv_sec) + static_cast<double>(b.tv_nsec) * 1e-9 + 0.001)
          << k;
      if (a.tv_sec > first) break;  // read once in the next second
      ::usleep(10000);
    }
  }
}

}  // namespace
}  // namespace ordax
