// Calendar seconds since 2020-01-01 00:00 local time, for the saved record's
// times (install, missions, gifts).
#pragma once

// Now, rounded to whole seconds.
double CalendarSecondsNow();
// Whether the two times fall on days with different day-of-year numbers.
bool CalendarDayChanged(double a_seconds, double b_seconds);
