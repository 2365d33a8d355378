/*
 * Keeps count of who uses which path or circle, and draws the circles in use as rings of dots.
 * Paths are known by number; circles are found by comparing their geometry, and their id only keys
 * the map of used angles. Adding takes a reference, and dropping the last one removes the entry
 * with its used nodes or angles.
 */
#include "flow/oPathManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/world.h"

ENG_REGISTER(oPathManager);

namespace {

constexpr eng::Color kRingColor = eng::MakeColor(136, 190, 200);
constexpr double kRingDotGap = 8;
// A ring needs no more dots than this to look whole on the field; a radius
// from a peer's settings could otherwise ask for millions per frame.
constexpr double kMaxRingDots = 2048;

}  // namespace

// Each construction takes the next number, so a mere probe uses one up too. Ids stay unique but
// have gaps.
CirclePath::CirclePath(double cx, double cy, double r, int& circle_count)
    : cx_(cx), cy_(cy), radius_(r), id_(circle_count++) {}

bool CirclePath::IsEqual(const CirclePath& other) const {
  // The radius must match exactly while the centres may lie up to 2 apart: (0, 0) and (2, 0) are
  // the same circle, (0, 0) and (3, 0) are not.
  return radius_ == other.radius_ && std::hypot(cx_ - other.cx_, cy_ - other.cy_) <= 2;
}

void CirclePath::Dump() const {
  eng::World::Current().log().Write(string_from_coord(cx_, cy_) +
                                    " R:" + eng::NumberToString(radius_) +
                                    " refs:" + std::to_string(ref_count));
}

void oPathManager::OnCreate() {
  depth += 30;
}

void oPathManager::OnCleanUp() {
  ClearPaths();
}

void oPathManager::OnDraw() {
  eng::Graphics& g = world().graphics();
  const int dot = g.FindSprite("s_path_dot");
  if (dot < 0) return;
  for (const auto& c : _circles) {
    if (c->ref_count <= 0) continue;
    g.DrawSprite(dot, 0, c->cx_, c->cy_, 1, 1, 0, kRingColor, 1);
    // A circle too small for one dot shows its centre only.
    const double n =
        std::min(std::floor(2 * std::numbers::pi * c->radius_ / kRingDotGap), kMaxRingDots);
    // Written as a negation so that a NaN count is skipped too. An infinite radius would pass with
    // the capped count, hence the second test.
    if (!(n >= 1) || !std::isfinite(c->radius_)) continue;
    const double step = 360 / n;
    for (int j = 0; j < n; ++j) {
      const double a = j * step * std::numbers::pi / 180;
      g.DrawSprite(dot, 0, c->cx_ + c->radius_ * std::cos(a), c->cy_ - c->radius_ * std::sin(a), 1,
                   1, 0, kRingColor, 1);
    }
  }
}

void oPathManager::AddPath(int path) {
  if (list_add_if_not_found(_paths, path)) {
    // A new path starts at 0 and the shared increment below makes it 1. Its empty node set is made
    // here, so GetNodesMap finds one.
    _path_refs[path] = 0;
    _nodes_used_map[path];
  }
  ++_path_refs[path];
}

std::set<int>* oPathManager::GetNodesMap(int path) {
  auto it = _nodes_used_map.find(path);
  return it == _nodes_used_map.end() ? nullptr : &it->second;
}

bool oPathManager::TryRemovePath(int path) {
  auto it = _path_refs.find(path);
  // An unknown path falls through to RemovePath, which finds nothing to erase, and the answer is
  // still true.
  if (it != _path_refs.end() && --it->second > 0) return false;
  RemovePath(path);
  return true;
}

void oPathManager::RemovePath(int path) {
  list_delete_if_found(_paths, path);
  _path_refs.erase(path);
  _nodes_used_map.erase(path);
}

CirclePath* oPathManager::FindEqual(const CirclePath& probe) {
  for (const auto& c : _circles) {
    if (c->IsEqual(probe)) return c.get();
  }
  return nullptr;
}

CirclePath& oPathManager::AddCircle(double cx, double cy, double r) {
  auto probe = std::make_unique<CirclePath>(cx, cy, r, _circle_count);
  // An equal circle is handed back as first stored, with its own centre, so nearby requests share
  // one entry.
  if (CirclePath* found = FindEqual(*probe)) return *found;
  _angles_used_map[probe->id_];
  _circles.push_back(std::move(probe));
  return *_circles.back();
}

void oPathManager::AddCircleRef(double cx, double cy, double r) {
  ++AddCircle(cx, cy, r).ref_count;
}

bool oPathManager::TryRemoveCircle(double cx, double cy, double r) {
  const CirclePath probe(cx, cy, r, _circle_count);
  CirclePath* found = FindEqual(probe);
  // False means either an unknown circle or one with references left, unlike TryRemovePath, which
  // answers true for an unknown path.
  if (!found || --found->ref_count > 0) return false;
  // The angles go first, because erasing the circle destroys the object that found points to.
  _angles_used_map.erase(found->id_);
  std::erase_if(_circles, [found](const auto& c) { return c.get() == found; });
  return true;
}

std::set<int>* oPathManager::GetAnglesMap(const CirclePath& circle) {
  auto it = _angles_used_map.find(circle.id_);
  return it == _angles_used_map.end() ? nullptr : &it->second;
}

void oPathManager::ClearPaths() {
  _paths.clear();
  _path_refs.clear();
  _nodes_used_map.clear();
  _circles.clear();
  _angles_used_map.clear();
  // Numbering may start again from 0 only because the angle sets keyed by the old ids are gone as
  // well.
  _circle_count = 0;
}
