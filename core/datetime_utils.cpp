/*
 * Reads the local calendar clock, converts date-times to and from counts that start in 2020, and
 * compares days. The two conversions pass none through as KVL_NONE; the day comparisons do not
 * test for it.
 */
#include "core/datetime_utils.h"

#include <cmath>

#include "core/helper_fn.h"
#include "engine/clock.h"
#include "engine/value.h"
#include "engine/world.h"

namespace {
bool IsNoneTime(double t) {
  // NaN equals nothing, itself included, so it needs its own test.
  return std::isnan(t) || t == KVL_NONE;
}
}  // namespace

double date_current_datetime() {
  return eng::World::Current().clock().LocalCalendarSeconds();
}

double datetime_from_secs_since_ruq_epoch(double seconds) {
  if (IsNoneTime(seconds) || seconds < 0) return KVL_NONE;
  return kRuqEpochDatetime + seconds;
}

double datetime_to_secs_since_ruq_epoch(double datetime) {
  if (IsNoneTime(datetime)) return KVL_NONE;
  return std::round(datetime - kRuqEpochDatetime);
}

double date_tomorrow_datetime(bool at_midnight) {
  const double now = date_current_datetime();
  if (!at_midnight) return now + 86400;
  const eng::CivilTime today = eng::CivilFromSeconds(now);
  eng::CivilTime jan1;
  jan1.year = today.year;
  // Day numbers start at 1, so on 1 January this adds one day, and on the last day of the year it
  // reaches 1 January of the next without any month or year carry.
  return eng::SecondsFromCivil(jan1) + eng::DayOfYear(today) * 86400.0;
}

bool date_day_changed(double a, double b) {
  return eng::DayOfYear(eng::CivilFromSeconds(a)) != eng::DayOfYear(eng::CivilFromSeconds(b));
}

bool date_calendar_day_changed(double a, double b) {
  const eng::CivilTime ca = eng::CivilFromSeconds(a);
  const eng::CivilTime cb = eng::CivilFromSeconds(b);
  return ca.year != cb.year || ca.month != cb.month || ca.day != cb.day;
}
