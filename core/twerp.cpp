/*
 * Computes a value on the way from `start` to `end` along a numbered easing curve. `twerp` turns
 * the end points into a base and a change, then picks a formula by number. Most in-out curves go
 * through `Halves`, which calls `twerp` again with the matching in or out curve on half the
 * distance. Nothing is stored between calls, so the result depends on the arguments alone.
 */
#include "core/twerp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kBackOvershoot = 1.5;
constexpr double kElasticPeriod = 0.3;
constexpr double kQuarterTurn = 1.57079632679;  // the sine curves use this, not pi / 2
constexpr double kBounceK = 7.5625;

// Out-bounce of the unit change.
double BounceShape(double x) {
  if (x < 1 / 2.75) return kBounceK * x * x;
  if (x < 2 / 2.75) {
    const double d = x - 1.5 / 2.75;
    return kBounceK * d * d + 0.75;
  }
  if (x < 2.5 / 2.75) {
    const double d = x - 2.25 / 2.75;
    return kBounceK * d * d + 0.9375;
  }
  const double d = x - 2.625 / 2.75;
  return kBounceK * d * d + 0.984375;
}

double OutElastic(double b, double c, double t, double p) {
  if (t == 0 || c == 0) return b;
  if (t == 1) return b + c;
  return c * std::pow(2.0, -10 * t) * std::sin((t - p / 4) * (2 * std::numbers::pi) / p) + c + b;
}

// The mirror of `OutElastic`: the swing grows towards the end.
double InElastic(double b, double c, double t, double p) {
  if (t == 0 || c == 0) return b;
  if (t == 1) return b + c;
  return -c * std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * (2 * std::numbers::pi) / p) +
         b;
}

// In-out curves: the in curve to the midpoint, then the out curve from it.
double Halves(int in_type, int out_type, double start, double end, double t,
              std::optional<double> opt1, std::optional<double> opt2) {
  const double m = (start + end) / 2;
  if (t < 0.5) return twerp(in_type, start, m, 2 * t, opt1, opt2);
  return twerp(out_type, m, end, 2 * t - 1, opt1, opt2);
}

}  // namespace

double twerp(int type, double start, double end, double pos, std::optional<double> opt1,
             std::optional<double> opt2) {
  // A negative number becomes `EASE_NONE` and returns `end`; one above 32 becomes `EASE_COUNT` and
  // falls to the default. `pos` is not clamped, so the caller keeps it within 0..1.
  type = std::clamp(type, static_cast<int>(EASE_NONE), static_cast<int>(EASE_COUNT));
  const double b = start;
  const double c = end - start;
  const double t = pos;
  switch (type) {
    case EASE_NONE:
      return end;
    case EASE_LINEAR:
      return b + c * t;
    case EASE_INOUT_BACK:
      return Halves(EASE_IN_BACK, EASE_OUT_BACK, start, end, t, opt1, opt2);
    // Dips below `start` first: with 1.5, t = 0.5 gives 0.25 * (1.25 - 1.5) = -0.0625 of the
    // change.
    case EASE_IN_BACK: {
      const double s = opt1.value_or(kBackOvershoot);
      return c * t * t * ((s + 1) * t - s) + b;
    }
    case EASE_OUT_BACK: {
      const double s = opt1.value_or(kBackOvershoot);
      const double u = t - 1;
      return c * (u * u * ((s + 1) * u + s) + 1) + b;
    }
    case EASE_INOUT_BOUNCE:
      return Halves(EASE_IN_BOUNCE, EASE_OUT_BOUNCE, start, end, t, opt1, opt2);
    case EASE_OUT_BOUNCE:
      return c * BounceShape(t) + b;
    // The out bounce turned round in both time and value.
    case EASE_IN_BOUNCE:
      return c * (1 - BounceShape(1 - t)) + b;
    case EASE_INOUT_CIRC:
      return Halves(EASE_IN_CIRC, EASE_OUT_CIRC, start, end, t, opt1, opt2);
    case EASE_OUT_CIRC: {
      const double u = t - 1;
      return c * std::sqrt(1 - u * u) + b;
    }
    case EASE_IN_CIRC:
      // The root needs t no greater than 1; beyond that the result is NaN.
      return -c * (std::sqrt(1 - t * t) - 1) + b;
    case EASE_INOUT_CUBIC:
      return Halves(EASE_IN_CUBIC, EASE_OUT_CUBIC, start, end, t, opt1, opt2);
    case EASE_OUT_CUBIC: {
      const double u = t - 1;
      return c * (u * u * u + 1) + b;
    }
    case EASE_IN_CUBIC:
      return c * t * t * t + b;
    case EASE_INOUT_ELASTIC:
      return Halves(EASE_IN_ELASTIC, EASE_OUT_ELASTIC, start, end, t, opt1, opt2);
    case EASE_OUT_ELASTIC:
      return OutElastic(b, c, t, opt1.value_or(kElasticPeriod));
    case EASE_IN_ELASTIC:
      return InElastic(b, c, t, opt1.value_or(kElasticPeriod));
    case EASE_INOUT_EXPO:
      return Halves(EASE_IN_EXPO, EASE_OUT_EXPO, start, end, t, opt1, opt2);
    case EASE_OUT_EXPO:
      return c * (1 - std::pow(2.0, -10 * t)) + b;
    case EASE_IN_EXPO:
      return c * std::pow(2.0, 10 * (t - 1)) + b;
    case EASE_INOUT_QUAD:
      return Halves(EASE_IN_QUAD, EASE_OUT_QUAD, start, end, t, opt1, opt2);
    case EASE_OUT_QUAD:
      return -c * t * (t - 2) + b;
    case EASE_IN_QUAD:
      return c * t * t + b;
    case EASE_INOUT_QUART:
      return Halves(EASE_IN_QUART, EASE_OUT_QUART, start, end, t, opt1, opt2);
    case EASE_OUT_QUART: {
      const double u = t - 1;
      return -c * (u * u * u * u - 1) + b;
    }
    case EASE_IN_QUART:
      return c * t * t * t * t + b;
    case EASE_INOUT_QUINT:
      return Halves(EASE_IN_QUINT, EASE_OUT_QUINT, start, end, t, opt1, opt2);
    case EASE_OUT_QUINT: {
      const double u = t - 1;
      return c * (u * u * u * u * u + 1) + b;
    }
    case EASE_IN_QUINT:
      return c * t * t * t * t * t + b;
    case EASE_INOUT_SINE:
      // One cosine covers both halves, so this in-out curve does not use `Halves`.
      return c * 0.5 * (1 - std::cos(std::numbers::pi * t)) + b;
    case EASE_OUT_SINE:
      return c * std::sin(t * kQuarterTurn) + b;
    case EASE_IN_SINE:
      return c * (1 - std::cos(t * kQuarterTurn)) + b;
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}
