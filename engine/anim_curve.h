// Animation curves: named channels of points sampled between 0 and 1, shared
// read-only assets registered once at start-up like the sprites.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct CurvePoint {
  double pos = 0, value = 0;
};

enum class CurveInterpolation { kLinear, kSmooth };

struct CurveChannel {
  std::string name;  // "x", "y", "angle" ...
  CurveInterpolation interpolation = CurveInterpolation::kLinear;
  std::vector<CurvePoint> points;  // by position
  // Clamped to 0..1; before the first point its value, after the last point its
  // value; 0 for a channel without points.
  double Sample(double pos) const;
};

struct AnimCurve {
  int number = -1;
  std::string name;
  std::vector<CurveChannel> channels;
  // Null when there is no such channel.
  const CurveChannel* Channel(std::string_view name) const;
  const CurveChannel* Channel(int index) const;
};

class CurveRegistry {
 public:
  // A number or name given twice keeps the first.
  static bool Add(AnimCurve curve);
  static const AnimCurve* Find(int number);
  static const AnimCurve* Find(std::string_view name);
};

}  // namespace eng
