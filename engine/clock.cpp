/*
 * Reads elapsed and wall time and converts between calendar dates and seconds counted from 1970.
 * Local time is the wall clock plus the zone's offset, and is then split by plain day arithmetic
 * with no further zone lookup. The date conversions count years from March, which puts the leap
 * day last.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace eng {

double Clock::LocalCalendarSeconds() const {
  std::int64_t wall = WallMs();
  std::int64_t secs = wall / 1000;
  return static_cast<double>(wall) / 1000.0 + UtcOffsetSeconds(secs);
}

CivilTime Clock::LocalNow() const {
  return CivilFromSeconds(LocalCalendarSeconds());
}

RealClock::RealClock()
    : start_ns_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count()) {}

double RealClock::LocalMs() const {
  auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
  // Subtracts as integers before converting, so a large steady-clock reading costs no precision.
  return static_cast<double>(now - start_ns_) / 1e6;
}

std::int64_t RealClock::WallMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The offset is looked up for the given instant, so it follows daylight saving changes.
int RealClock::UtcOffsetSeconds(std::int64_t unix_seconds) const {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int>(local.tm_gmtoff);
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Rounds down for negative years too, keeping yoe within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the March year is 1969: era 4, yoe 369, doy 306 and doe 135080, so 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilTime CivilFromSeconds(double local_epoch_seconds) {
  std::int64_t secs = static_cast<std::int64_t>(std::floor(local_epoch_seconds));
  // Also rounds down: -1 second gives day -1 and remainder 86399, which is 23:59:59 on 1969-12-31.
  std::int64_t z = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  std::int64_t rem = secs - z * 86400;
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index from March: doy 306 gives 10, hence January, day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

double SecondsFromCivil(const CivilTime& t) {
  return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 +
         t.minute * 60.0 + t.second;
}

// Leap years come out through the day counts: 1 March is 61 in 2024 and 60 in 2023.
int DayOfYear(const CivilTime& t) {
  return static_cast<int>(DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(t.year, 1, 1)) + 1;
}

}  // namespace eng
