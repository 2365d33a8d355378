/*
 * Checks how an instance's sprite, mask, scale and angle become an axis-aligned box, how boxes are
 * measured against circles and points, and how a circle query picks instances out of a world. The
 * sprites and object types are set up once for the whole file, and each test that needs instances
 * makes its own world.
 */
#include "engine/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

constexpr int kBar = 91101;    // 20 x 10, origin in the middle, box inset
constexpr int kSmall = 91102;  // 4 x 4, the whole sprite

// Initialising this constant runs the lambda, which registers both sprites before a test can look
// them up by number.
const bool g_sprites = [] {
  eng::SpriteDef bar;
  bar.number = kBar;
  bar.name = "t_coll_bar";
  bar.width = 20;
  bar.height = 10;
  bar.xorigin = 10;
  bar.yorigin = 5;
  // The box edges are inclusive pixels: 2 to 17 is 16 wide and 1 to 8 is 8 high. Around the origin
  // (10, 5) that reaches 8 to either side and 4 up and down.
  bar.bbox_left = 2;
  bar.bbox_right = 17;
  bar.bbox_top = 1;
  bar.bbox_bottom = 8;
  eng::SpriteRegistry::Add(bar);
  eng::SpriteDef small;
  small.number = kSmall;
  small.name = "t_coll_small";
  small.width = 4;
  small.height = 4;
  small.xorigin = 2;
  small.yorigin = 2;
  eng::SpriteRegistry::Add(small);
  return true;
}();

class oCollBase : public eng::Instance {
  ENG_OBJECT(oCollBase, eng::Instance)
};
class oCollChild : public oCollBase {
  ENG_OBJECT(oCollChild, oCollBase)
};
class oCollOther : public eng::Instance {
  ENG_OBJECT(oCollOther, eng::Instance)
};
ENG_REGISTER(oCollBase);
ENG_REGISTER(oCollChild);
ENG_REGISTER(oCollOther);

TEST(Collision, BoxFollowsTheInstance) {
  struct Case {
    const char* name;
    int sprite, mask;
    double xscale, yscale, angle;
    std::optional<eng::Box> box;
  };
  // The half extents 8 and 4 each add their share along an axis: (8 + 4) / sqrt(2), about 8.49.
  const double h45 = 12 / std::sqrt(2.0);  // half extent of the bar turned 45 degrees
  // All instances stand at (100, 50). The plain bar spans 100 - 10 + 2 = 92 to 100 - 10 + 17 + 1 =
  // 108. Doubling the x scale makes the reach 16, so 84 to 116, while mirroring in y changes
  // nothing because the box is even about the origin. A quarter turn swaps the reaches 8 and 4.
  const Case cases[] = {
      {"the sprite's box", kBar, -1, 1, 1, 0, eng::Box{92, 46, 108, 54}},
      {"the mask's box before the sprite's", kBar, kSmall, 1, 1, 0, eng::Box{98, 48, 102, 52}},
      {"scaled and mirrored", kBar, -1, 2, -1, 0, eng::Box{84, 46, 116, 54}},
      {"a quarter turn", kBar, -1, 1, 1, 90, eng::Box{96, 42, 104, 58}},
      {"a full turn", kBar, -1, 1, 1, -360, eng::Box{92, 46, 108, 54}},
      {"turned 45 degrees, taken axis-aligned", kBar, -1, 1, 1, 45,
       eng::Box{100 - h45, 50 - h45, 100 + h45, 50 + h45}},
      {"no sprite, no mask", -1, -1, 1, 1, 0, std::nullopt},
      {"a sprite that does not exist", 91199, -1, 1, 1, 0, std::nullopt},
  };
  eng::World w;
  eng::World::Scope scope(w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Instance* i = w.Create<oCollBase>(100, 50);
    i->sprite_index = c.sprite;
    i->mask_index = c.mask;
    i->image_xscale = c.xscale;
    i->image_yscale = c.yscale;
    i->image_angle = c.angle;
    const std::optional<eng::Box> box = eng::CollisionBox(*i);
    // Stops the test on a mismatch, so past the next line both boxes hold a value.
    ASSERT_EQ(box.has_value(), c.box.has_value());
    if (!box) continue;
    EXPECT_NEAR(box->left, c.box->left, 1e-9);
    EXPECT_NEAR(box->top, c.box->top, 1e-9);
    EXPECT_NEAR(box->right, c.box->right, 1e-9);
    EXPECT_NEAR(box->bottom, c.box->bottom, 1e-9);
  }
}

TEST(Collision, CircleMeetsBox) {
  struct Case {
    const char* name;
    double cx, cy, r;
    bool meets;
  };
  // Touching counts as meeting. The corner (10, 10) is 3 and 4 away from (13, 14), so a radius of
  // 5 just reaches it and 4.99 does not.
  const Case cases[] = {
      {"inside", 5, 5, 1, true},
      {"touching an edge", 15, 5, 5, true},
      {"short of an edge", 15, 5, 4.9, false},
      {"touching a corner", 13, 14, 5, true},
      {"short of a corner", 13, 14, 4.99, false},
  };
  const eng::Box box{0, 0, 10, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::BoxMeetsCircle(box, c.cx, c.cy, c.r), c.meets);
  }
}

TEST(Collision, DistanceFromABoxToAPoint) {
  const eng::Box box{10, 20, 50, 40};
  struct Case {
    double px, py, distance;
  };
  // The distance is to the nearest point of the box, hence 0 inside and on its edge. For the last
  // point that is the corner (10, 20): the root of 144 + 25 is 13.
  const Case cases[] = {
      {30, 30, 0},   // inside
      {10, 40, 0},   // on a corner
      {60, 30, 10},  // right of it
      {30, 5, 15},   // above
      {53, 44, 5},   // beyond a corner: 3-4-5
      {-2, 15, 13},  // 12 left, 5 up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
    EXPECT_DOUBLE_EQ(eng::BoxPointDistance(box, c.px, c.py), c.distance);
  }
}

TEST(Collision, CircleQueryTakesTheTypeWithItsChildrenInInstanceOrder) {
  eng::World w;
  eng::World::Scope scope(w);
  // Each gets the bar's box, 8 to either side of x. The circle of radius 16 around x = 100 spans
  // 84 to 116, so it meets those at 90, 100 and 110 but not the one at 400.
  auto make = [&](const eng::TypeInfo& t, double x) {
    eng::Instance* i = w.Create(t, x, 50);
    i->sprite_index = kBar;
    return i;
  };
  eng::Instance* far = make(oCollBase::StaticType(), 400);
  eng::Instance* child = make(oCollChild::StaticType(), 110);
  eng::Instance* other = make(oCollOther::StaticType(), 100);
  eng::Instance* base = make(oCollBase::StaticType(), 90);
  eng::Instance* gone = make(oCollBase::StaticType(), 100);
  eng::Instance* bare = w.Create<oCollBase>(100, 50);  // no sprite: no box
  // It stands at the circle's centre, so only its destruction can keep it out of the result.
  w.Destroy(gone);
  std::vector<eng::Instance*> hits{far};  // emptied first
  eng::CollisionCircleList(w, oCollBase::StaticType(), 100, 50, 16, hits);
  // Both boxes are 2 from the centre; the child comes first because it was created first. The
  // unrelated type is left out though the circle meets it.
  EXPECT_EQ(hits, (std::vector<eng::Instance*>{child, base}));
  // The last argument names an instance to leave out of the hits.
  eng::CollisionCircleList(w, oCollBase::StaticType(), 100, 50, 16, hits, child);
  EXPECT_EQ(hits, (std::vector<eng::Instance*>{base}));
  eng::CollisionCircleList(w, oCollOther::StaticType(), 100, 50, 16, hits);
  EXPECT_EQ(hits, (std::vector<eng::Instance*>{other}));
  (void)bare;
}

}  // namespace
