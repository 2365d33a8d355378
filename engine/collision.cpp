/*
 * Tests instances against points and circles using upright boxes taken from their sprites. BoxOf
 * scales and turns the sprite's box about its origin and moves it to the instance; the distance
 * and circle tests then work on that box alone. CollisionCircleList runs this over the instances
 * of a type, skipping those with no usable sprite.
 */
#include "engine/collision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics.h"
#include "engine/world.h"

namespace eng {

namespace {

int BoxSprite(const Instance& inst) {
  // Index 0 is a real mask; only a negative one falls back to the drawn sprite.
  return inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
}

Box BoxOf(const Instance& inst, const SpriteDef& s) {
  // Box edges in sprite pixels are inclusive, so the covered area runs to one
  // past the right and bottom pixels.
  const bool whole = s.bbox_left > s.bbox_right || s.bbox_top > s.bbox_bottom;
  // Edges are measured from the origin: pixels 2..5 with origin 2 give 0 to 4. An inverted box
  // stands for the whole sprite.
  const double l = (whole ? 0 : s.bbox_left) - s.xorigin;
  const double t = (whole ? 0 : s.bbox_top) - s.yorigin;
  const double r = (whole ? s.width : s.bbox_right + 1) - s.xorigin;
  const double b = (whole ? s.height : s.bbox_bottom + 1) - s.yorigin;
  const double x0 = l * inst.image_xscale, x1 = r * inst.image_xscale;
  const double y0 = t * inst.image_yscale, y1 = b * inst.image_yscale;
  const double angle = inst.image_angle == 0 ? 0 : std::fmod(inst.image_angle, 360.0);
  if (angle == 0) {
    // A negative scale swaps the edges, so 0 to 4 at scale -1 becomes 0 to -4 and needs sorting.
    return {inst.x + std::min(x0, x1), inst.y + std::min(y0, y1), inst.x + std::max(x0, x1),
            inst.y + std::max(y0, y1)};
  }
  // Counter-clockwise with y downwards; the turned corners' extent.
  const double rad = angle * std::numbers::pi / 180.0;
  const double c = std::cos(rad), sn = std::sin(rad);
  // Starts inside out so that the first corner sets all four sides.
  Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (double px : {x0, x1}) {
    for (double py : {y0, y1}) {
      const double rx = px * c + py * sn;
      // At 90 degrees the point (1, 0) goes to (0, -1), which is up on screen. The result encloses
      // the turned box, so a 10 by 10 square at 45 degrees measures about 14.1 each way.
      const double ry = -px * sn + py * c;
      box.left = std::min(box.left, rx);
      box.right = std::max(box.right, rx);
      box.top = std::min(box.top, ry);
      box.bottom = std::max(box.bottom, ry);
    }
  }
  box.left += inst.x;
  box.right += inst.x;
  box.top += inst.y;
  box.bottom += inst.y;
  return box;
}

}  // namespace

std::optional<Box> CollisionBox(const Instance& inst) {
  const int spr = BoxSprite(inst);
  if (spr < 0) return std::nullopt;
  const SpriteDef* s = inst.world().graphics().sprite(spr);
  if (!s) return std::nullopt;
  return BoxOf(inst, *s);
}

double BoxPointDistance(const Box& box, double px, double py) {
  // Clamping finds the box's nearest point, so a point inside gives 0. For a box 0..10 both ways,
  // (13, 14) is 3 and 4 away, distance 5.
  const double dx = px - std::clamp(px, box.left, box.right);
  const double dy = py - std::clamp(py, box.top, box.bottom);
  return std::hypot(dx, dy);
}

bool BoxMeetsCircle(const Box& box, double cx, double cy, double r) {
  const double dx = cx - std::clamp(cx, box.left, box.right);
  const double dy = cy - std::clamp(cy, box.top, box.bottom);
  // Compares squares to avoid a root; just touching counts as meeting.
  return dx * dx + dy * dy <= r * r;
}

void CollisionCircleList(World& world, const TypeInfo& type, double cx, double cy, double r,
                         std::vector<Instance*>& out, const Instance* except) {
  out.clear();
  const Graphics& g = world.graphics();
  // Hazards mostly share a handful of sprites: keep the last one looked up.
  int last = -1;
  // A failed lookup is kept as null too, so its instances are skipped without asking again.
  const SpriteDef* def = nullptr;
  world.ForEach(type, [&](Instance* inst) {
    if (inst == except) return;
    const int spr = BoxSprite(*inst);
    if (spr < 0) return;
    if (spr != last) {
      last = spr;
      def = g.sprite(spr);
    }
    if (def && BoxMeetsCircle(BoxOf(*inst, *def), cx, cy, r)) out.push_back(inst);
  });
}

}  // namespace eng
