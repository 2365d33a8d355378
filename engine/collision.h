// Collision boxes: an instance collides by the box of its mask (else of its
// sprite), moved, scaled and turned with the instance and then taken
// axis-aligned, never pixel by pixel. Circles against those boxes are how
// characters meet hazards and pickups.
#pragma once

#include <optional>
#include <vector>

#include "engine/instance.h"

namespace eng {

class World;

// A rectangle in room coordinates; the edges belong to it.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};

// None when the instance has neither a mask nor a sprite that exists.
std::optional<Box> CollisionBox(const Instance& inst);
// Distance from the point to the nearest point of the box; 0 inside or on it.
double BoxPointDistance(const Box& box, double px, double py);
// True when the circle and the box share a point.
bool BoxMeetsCircle(const Box& box, double cx, double cy, double r);

// Every live instance of the type or a descendant, in instance order, whose box
// meets the circle; `except` (may be null) is left out. `out` is emptied first.
void CollisionCircleList(World& world, const TypeInfo& type, double cx, double cy, double r,
                         std::vector<Instance*>& out, const Instance* except = nullptr);

}  // namespace eng
