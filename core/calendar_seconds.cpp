/*
 * Counts local calendar seconds from the start of 2020, and turns such counts back into civil
 * dates to compare their days.
 */
#include "core/calendar_seconds.h"

#include <cmath>

#include "engine/clock.h"
#include "engine/world.h"

namespace {
double EpochLocal() { return eng::SecondsFromCivil(eng::CivilTime{2020, 1, 1, 0, 0, 0}); }
}  // namespace

double CalendarSecondsNow() {
  return std::round(eng::World::Current().clock().LocalCalendarSeconds() - EpochLocal());
}

bool CalendarDayChanged(double a_seconds, double b_seconds) {
  // The arguments are offsets, so the epoch is added back before the calendar conversion.
  const double e = EpochLocal();
  return eng::DayOfYear(eng::CivilFromSeconds(e + a_seconds)) !=
         eng::DayOfYear(eng::CivilFromSeconds(e + b_seconds));
}
