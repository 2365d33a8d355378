// Easing curves. The curve number travels in object configurations, so every
// device must compute the very same double from it: plain double arithmetic,
// no contraction, no fast-math, and the formulas kept exactly as written.
#pragma once

#include <optional>

// Fixed numbers: stored in configurations, sent between devices.
enum EaseType : int {
  EASE_NONE = 0,
  EASE_LINEAR = 1,
  EASE_INOUT_BACK = 2,
  EASE_IN_BACK = 3,
  EASE_OUT_BACK = 4,
  EASE_INOUT_BOUNCE = 5,
  EASE_OUT_BOUNCE = 6,
  EASE_IN_BOUNCE = 7,
  EASE_INOUT_CIRC = 8,
  EASE_OUT_CIRC = 9,
  EASE_IN_CIRC = 10,
  EASE_INOUT_CUBIC = 11,
  EASE_OUT_CUBIC = 12,
  EASE_IN_CUBIC = 13,
  EASE_INOUT_ELASTIC = 14,
  EASE_OUT_ELASTIC = 15,
  EASE_IN_ELASTIC = 16,
  EASE_INOUT_EXPO = 17,
  EASE_OUT_EXPO = 18,
  EASE_IN_EXPO = 19,
  EASE_INOUT_QUAD = 20,
  EASE_OUT_QUAD = 21,
  EASE_IN_QUAD = 22,
  EASE_INOUT_QUART = 23,
  EASE_OUT_QUART = 24,
  EASE_IN_QUART = 25,
  EASE_INOUT_QUINT = 26,
  EASE_OUT_QUINT = 27,
  EASE_IN_QUINT = 28,
  EASE_INOUT_SINE = 29,
  EASE_OUT_SINE = 30,
  EASE_IN_SINE = 31,
  EASE_COUNT = 32,  // no curve: the upper bound of the clamp
};

// The value between `start` and `end` at progress `pos` (0..1) along curve
// `type` (clamped to 0..EASE_COUNT). opt1 is the overshoot of the back curves
// (default 1.5) or the period of the elastic ones as a fraction of the run
// (default 0.3); opt2 is accepted by the elastic curves and changes nothing.
// EASE_COUNT and above have no curve: the result is NaN ("no value").
double twerp(int type, double start, double end, double pos,
             std::optional<double> opt1 = std::nullopt, std::optional<double> opt2 = std::nullopt);
