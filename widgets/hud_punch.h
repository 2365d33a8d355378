// The punch of the HUD's number displays: 2 falling to 1 with an in-bounce
// over the first 300 ms after the punch, 1 afterwards.
#pragma once

#include <cmath>

#include "core/twerp.h"

inline constexpr double HUD_PUNCH_TIME = 300;

// `punch_timestamp` 0 means never punched.
inline double hud_punch_scale(double punch_timestamp, double now_ms) {
  const double elapsed = now_ms - punch_timestamp;
  if (punch_timestamp == 0 || elapsed < 0 || elapsed >= HUD_PUNCH_TIME) return 1;
  return twerp(EASE_IN_BOUNCE, 2, 1, elapsed / HUD_PUNCH_TIME);
}

// The timer's pulse over 0..1 (the colour blink and the big counter): a
// half sine, 0 at both ends so the number returns to white on black and the
// counter to its resting scale.
inline double hud_timer_pulse(double t) {
  if (t <= 0 || t >= 1) return 0;
  return std::sin(t * 3.14159265358979323846);
}
