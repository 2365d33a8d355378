/*
 * Keeps animation curves in a process-wide table and reads values off them. `Add` checks a curve,
 * sorts its points and stores it; `Find` then hands out pointers to the stored curve, whose
 * channels are sampled by position. There is no locking, so adding must be finished before other
 * threads look curves up.
 */
#include "engine/anim_curve.h"

#include <algorithm>
#include <map>
#include <memory>

namespace eng {

double CurveChannel::Sample(double pos) const {
  if (points.empty()) return 0;
  pos = std::clamp(pos, 0.0, 1.0);
  if (pos <= points.front().pos) return points.front().value;
  if (pos >= points.back().pos) return points.back().value;
  // Finds the first point beyond `pos`. The two returns above ensure that it exists and has a
  // point before it. Where two points share a position, the later one counts from there on, which
  // makes a step.
  auto next = std::upper_bound(points.begin(), points.end(), pos,
                               [](double p, const CurvePoint& c) { return p < c.pos; });
  const CurvePoint& b = *next;
  const CurvePoint& a = *(next - 1);
  // Keeps the division below from a zero or negative span.
  if (b.pos <= a.pos) return b.value;
  double t = (pos - a.pos) / (b.pos - a.pos);
  // Smooth: level at every point, so a curve that starts and ends on the same
  // value loops without a kink.
  if (interpolation == CurveInterpolation::kSmooth) t = t * t * (3 - 2 * t);
  return a.value + (b.value - a.value) * t;
}

const CurveChannel* AnimCurve::Channel(std::string_view n) const {
  for (const CurveChannel& c : channels) {
    if (c.name == n) return &c;
  }
  return nullptr;
}

const CurveChannel* AnimCurve::Channel(int index) const {
  if (index < 0 || index >= static_cast<int>(channels.size())) return nullptr;
  return &channels[index];
}

namespace {
struct CurveTable {
  std::map<int, std::unique_ptr<AnimCurve>> by_number;
  std::map<std::string, const AnimCurve*, std::less<>> by_name;
};
// Built on first use, so curves can be added during static initialisation.
CurveTable& Curves() {
  static CurveTable t;
  return t;
}
}  // namespace

bool CurveRegistry::Add(AnimCurve curve) {
  CurveTable& t = Curves();
  if (curve.number < 0 || t.by_number.count(curve.number) || t.by_name.count(curve.name)) {
    return false;
  }
  for (CurveChannel& c : curve.channels) {
    // A stable sort keeps points at the same position in the order given, which decides the
    // direction of a step.
    std::stable_sort(c.points.begin(), c.points.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.pos < b.pos; });
  }
  auto owned = std::make_unique<AnimCurve>(std::move(curve));
  // The name table only borrows the curve, so it is filled before ownership moves to the number
  // table. Curves are never removed, so pointers from `Find` stay valid.
  t.by_name.emplace(owned->name, owned.get());
  t.by_number.emplace(owned->number, std::move(owned));
  return true;
}

const AnimCurve* CurveRegistry::Find(int number) {
  auto it = Curves().by_number.find(number);
  return it == Curves().by_number.end() ? nullptr : it->second.get();
}

const AnimCurve* CurveRegistry::Find(std::string_view name) {
  auto it = Curves().by_name.find(name);
  return it == Curves().by_name.end() ? nullptr : it->second;
}

}  // namespace eng
