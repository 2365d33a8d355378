// Calendar times. A date-time is a double: seconds since 1970-01-01 00:00 of
// the local calendar ("local epoch", see engine/clock.h), or none (-4).
// Calendar seconds count whole seconds since 2020-01-01 00:00 local time;
// times before that are not represented and read back as none.
#pragma once

// 2020-01-01 00:00 as a date-time.
inline constexpr double kRuqEpochDatetime = 1577836800;

// Now, by the current world's clock.
double date_current_datetime();
double datetime_from_secs_since_ruq_epoch(double seconds);
double datetime_to_secs_since_ruq_epoch(double datetime);
// The coming local midnight, or now plus one day.
double date_tomorrow_datetime(bool at_midnight = true);
// Whether the day-of-year numbers differ (years are not compared).
bool date_day_changed(double a, double b);
// Whether a and b fall on different calendar dates, the year included.
bool date_calendar_day_changed(double a, double b);
