// Injectable time sources. The app uses the real clocks; tests and benchmarks
// use a manual clock that moves only with the frames they run.
#pragma once

#include <cstdint>

namespace eng {

// A local calendar time (the device's time zone).
struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since the world started.
  virtual double LocalMs() const = 0;
  // Milliseconds since 1970-01-01 UTC.
  virtual std::int64_t WallMs() const = 0;
  // Offset of the local time zone from UTC at that instant, in seconds.
  virtual int UtcOffsetSeconds(std::int64_t unix_seconds) const = 0;
  // Called once per frame with the frame's duration; manual clocks move here.
  virtual void Advance(double seconds) {}

  // Seconds since 1970-01-01 00:00 of the local calendar ("local epoch"):
  // calendar arithmetic is done on this count, as the game does it on local
  // date-times.
  double LocalCalendarSeconds() const;
  CivilTime LocalNow() const;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double LocalMs() const override;
  std::int64_t WallMs() const override;
  int UtcOffsetSeconds(std::int64_t unix_seconds) const override;

 private:
  std::int64_t start_ns_;
};

class ManualClock final : public Clock {
 public:
  // 2026-01-01 00:00 UTC, a fixed and unremarkable default.
  static constexpr std::int64_t kDefaultWallMs = 1767225600000;

  explicit ManualClock(std::int64_t wall_ms = kDefaultWallMs, int utc_offset_s = 0)
      : wall_start_ms_(wall_ms), utc_offset_s_(utc_offset_s) {}
  double LocalMs() const override { return local_ms_; }
  std::int64_t WallMs() const override {
    return wall_start_ms_ + static_cast<std::int64_t>(local_ms_);
  }
  int UtcOffsetSeconds(std::int64_t) const override { return utc_offset_s_; }
  void Advance(double seconds) override { local_ms_ += seconds * 1000.0; }

  void AdvanceMs(double ms) { local_ms_ += ms; }
  void SetWallMs(std::int64_t wall_ms) {
    wall_start_ms_ = wall_ms - static_cast<std::int64_t>(local_ms_);
  }
  void SetUtcOffset(int seconds) { utc_offset_s_ = seconds; }

 private:
  double local_ms_ = 0;
  std::int64_t wall_start_ms_;
  int utc_offset_s_;
};

// Days between 1970-01-01 and the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int year, int month, int day);
CivilTime CivilFromSeconds(double local_epoch_seconds);
double SecondsFromCivil(const CivilTime& t);
// 1 for 1 January.
int DayOfYear(const CivilTime& t);
bool IsLeapYear(int year);

}  // namespace eng
