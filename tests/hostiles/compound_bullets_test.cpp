/*
 * Checks bullets that consist of several obstacles: heads that make followers, and a cross that
 * carries two bars. Fire creates a head, stamps its start time, lets the test set counts, offsets
 * and pattern values, and runs one frame. The head builds its formation from those values in that
 * frame, so they have to be set beforehand. Followers then turns the ids kept by the head into
 * obstacles, whose start points, directions and settings are compared with a table. Tests about
 * timing create the head themselves and move the clock step by step.
 */
#include "hostiles/compound_bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/art.h"
#include "engine/collision.h"
#include "field.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"

namespace {

struct Bullets : Field {
  // The followers of a head, in the order made.
  std::vector<oObstacle*> Followers(const CompoundBullet& head) {
    std::vector<oObstacle*> out;
    for (eng::InstanceId id : head.followers) out.push_back(g.world.Find<oObstacle>(id));
    return out;
  }
  // Makes a head, lets the test set it up as a spawner would, and runs the
  // frame in which it builds its formation.
  template <class T, class F>
  T* Fire(double x, double y, F&& setup) {
    auto* head = g.world.Create<T>(x, y, 0);
    head->SetInitTimestamp(g.GameTime());
    setup(*head);
    g.world.RunFrame(0.02);
    return head;
  }
};

TEST_F(Bullets, TearsFanAroundStraightDown) {
  struct Case {
    const char* name;
    double direction;
    int count;
    double spread;
    std::vector<double> dirs;
    std::vector<double> xs;  // from the head's start
  };
  // The expected directions fit a mirror about straight down. Aimed at 242 with a spread of 20,
  // the first tear goes to 540 - 242 = 298, the second to 298 + 20 = 318 and the third to 242 - 20
  // = 222. At 270 the mirror changes nothing, which leaves 270, 290 and 250.
  const Case cases[] = {
      {"straight down", 270, 3, 20, {270, 290, 250}, {72, 77, -5}},
      {"aimed at 242", 242, 3, 20, {298, 318, 222}, {72, 77, -5}},
      {"one rising drop side by side", 90, 1, 0, {90}, {72}},
      {"more tears than offsets take the last",
       270,
       5,
       20,
       {270, 290, 250, 250, 250},
       {72, 77, -5, -5, -5}},
      {"a bare head", 270, 0, 20, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* head = Fire<oCloudXL_o1>(300, 100, [&](oCloudXL_o1& h) {
      h.follower_count = c.count;
      h.m_oa = c.spread;
      h.InitPattern(&oMoveAlongAngle::StaticType());
      h.SetPatternConfig(CFG_DIRECTION, c.direction);
      h.SetPatternConfig(CFG_SPEED, 200);
    });
    const auto followers = Followers(*head);
    // Stops the test on a wrong number of followers, because the loop uses the same index for the
    // followers and the expected lists.
    ASSERT_EQ(followers.size(), c.dirs.size());
    for (std::size_t i = 0; i < followers.size(); ++i) {
      oObstacle* f = followers[i];
      EXPECT_EQ(f->GetPatternConfig(CFG_DIRECTION, -1), c.dirs[i]);
      EXPECT_EQ(f->xstart, 300 + c.xs[i]);
      EXPECT_EQ(f->ystart, 100);
      EXPECT_EQ(f->depth, head->depth - 1);
      EXPECT_EQ(f->GetPatternConfig(CFG_SPEED, -1), 200);  // the head's
      EXPECT_EQ(f->GetPatternConfig(CFG_ACCEL, -1), 60);   // a default
      EXPECT_EQ(f->GetPatternConfig(CFG_SPRITE, -1), WireSprite(art::kWarned));
      EXPECT_EQ(f->GetInitTimestamp(), head->GetInitTimestamp());
    }
  }
}

TEST_F(Bullets, GustsSplitMirroredAndWobbleAgainstEachOther) {
  struct Case {
    const char* name;
    int count;
    std::vector<double> pos, xscale;
    std::vector<double> xs, dirs, amplitudes, flips;
  };
  // A follower's pos entry decides both start and heading: 0 stays at x 600 and goes to 180, 1
  // starts at 650 and goes to 0. Its xscale entry comes back as the flip. The amplitude goes by
  // the follower's index, as -30, 30, -30, and stays at -30 from there on.
  const Case cases[] = {
      {"the wind spawners' usual pair", 1, {1}, {0}, {50}, {0}, {-30}, {0}},
      {"three followers, the boss's way",
       3,
       {0, 1, 1},
       {1, 0, 1},
       {0, 50, 50},
       {180, 0, 0},
       {-30, 30, -30},
       {1, 0, 1}},
      {"past the lists: the last entries",
       5,
       {0},
       {1, 0},
       {0, 0, 0, 0, 0},
       {180, 180, 180, 180, 180},
       {-30, 30, -30, -30, -30},
       {1, 0, 0, 0, 0}},
      {"a bare head", 0, {1}, {0}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* head = Fire<oWindXl_o1>(600, 200, [&](oWindXl_o1& h) {
      h.follower_count = c.count;
      h.follower_pos = c.pos;
      h.follower_xscale = c.xscale;
      h.SetPatternConfig(CFG_DIRECTION, 180);
    });
    const auto followers = Followers(*head);
    ASSERT_EQ(followers.size(), c.xs.size());
    for (std::size_t i = 0; i < followers.size(); ++i) {
      oObstacle* f = followers[i];
      EXPECT_EQ(f->xstart, 600 + c.xs[i]);
      EXPECT_EQ(f->GetPatternConfig(CFG_DIRECTION, -1), c.dirs[i]);
      // The acceleration has to turn with the heading; with a direction of its own, a mirrored
      // gust would be pushed off its course.
      EXPECT_EQ(f->GetPatternConfig(CFG_ACCEL_DIR, -1), c.dirs[i]);
      EXPECT_EQ(f->GetPatternConfig(CFG_WOBBLE_AMPLITUDE, -1), c.amplitudes[i]);
      EXPECT_EQ(f->GetPatternConfig(CFG_FLIP_X, -1), c.flips[i]);
      EXPECT_EQ(f->GetPatternConfig(CFG_SPEED, -1), 36);  // the head's own
      EXPECT_EQ(f->depth, head->depth + 1);
      EXPECT_TRUE(f->HasPattern(oPatrolOrthoAngle::StaticType()));
    }
  }
}

TEST_F(Bullets, ASplitShotsTwinLeaves50pxBehindTheOtherWay) {
  struct Case {
    double direction;
    double fx, fy, fdir;
  };
  // y grows downwards, so behind a shot going down (270) is above it: 200 - 50 = 150, with the
  // twin heading to 90. For a shot to the right, the twin starts at 400 - 50 = 350 and heads to
  // 180.
  const Case cases[] = {{270, 400, 150, 90}, {90, 400, 250, 270}, {0, 350, 200, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    auto* head = Fire<oVerticleOppsite2>(
        400, 200, [&](oVerticleOppsite2& h) { h.SetPatternConfig(CFG_DIRECTION, c.direction); });
    const auto followers = Followers(*head);
    ASSERT_EQ(followers.size(), 1u);
    EXPECT_NEAR(followers[0]->xstart, c.fx, 1e-9);
    EXPECT_NEAR(followers[0]->ystart, c.fy, 1e-9);
    EXPECT_EQ(followers[0]->GetPatternConfig(CFG_DIRECTION, -1), c.fdir);
    EXPECT_EQ(followers[0]->GetPatternConfig(CFG_SPEED, -1), 30);
    EXPECT_EQ(followers[0]->GetPatternConfig(CFG_SPRITE, -1), WireSprite(art::kBullet));
  }
}

TEST_F(Bullets, AFollowerMadeLateIsWhereItsCourseHasGot) {
  g.SetGameTime(5000);
  auto* head = g.world.Create<oVerticleOppsite2>(400, 100, 0);
  head->SetInitTimestamp(4000);  // a shot from an overdue wave
  // Without acceleration the distance is speed times time, so the expected positions can be worked
  // out directly.
  head->SetPatternConfig(CFG_ACCEL, 0);
  // Two frames of 20 ms bring the clock to 5040, which is 1.04 s after the start at 4000. The twin
  // began at 100 - 50 = 50 and has climbed 31.2 to 18.8, while the head has come down to 131.2.
  g.world.RunFrame(0.02);
  g.world.RunFrame(0.02);
  oObstacle* twin = Followers(*head).at(0);
  // 30 px/s upwards for the 1.04 s since its start.
  EXPECT_NEAR(twin->y, 50 - 30 * 1.04, 1e-6);
  EXPECT_NEAR(head->y, 100 + 30 * 1.04, 1e-6);
}

TEST_F(Bullets, RectCopiesLeaveOneByOneFromWhereTheOwnersBodyIs) {
  struct Case {
    const char* name;
    bool owner_dies;
  };
  const Case cases[] = {{"the owner moving", false}, {"the owner dead", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    auto* owner = g.world.Create<oEnemy>(200, 100);
    auto* head = g.world.Create<oRect3>(210, 125, 3);
    head->SetInitTimestamp(1000);
    head->_owner_enemy_inst = owner->id();
    head->_offset_x = 10;
    head->_offset_y = 25;
    head->SetPatternConfig(CFG_SPEED, 50);
    head->SetPatternConfig(CFG_COLOR, 1);
    head->b_color = ColorPair{{1, 1, 0}, {1, 0.8, 0}};
    // Copies are due every 500 ms from the head's start. At 1400 there is none yet, so moving or
    // killing the owner now affects even the first one, due at 1500.
    RunUntil(1400);
    EXPECT_TRUE(head->followers.empty());
    owner->Body()->x = 300;
    if (c.owner_dies) g.world.Destroy(owner);
    RunUntil(1520);
    ASSERT_EQ(head->followers.size(), 1u);
    RunUntil(2000);
    ASSERT_EQ(head->followers.size(), 1u);
    RunUntil(2040);
    ASSERT_EQ(head->followers.size(), 2u);
    // With the owner alive, a copy starts at the body's present place plus the offset: 300 + 10
    // and 100 + 25. With the owner dead, the head's own start takes its place: 210 + 10 and 125 +
    // 25.
    const double lx = c.owner_dies ? 210 + 10 : 300 + 10;
    const double ly = c.owner_dies ? 125 + 25 : 100 + 25;
    for (std::size_t i = 0; i < 2; ++i) {
      auto* f = g.world.Find<oObstacle>(head->followers[i]);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->xstart, lx);
      EXPECT_EQ(f->ystart, ly);
      // The stamp is the time a copy was due, 1500 and 2000, and not the later frame in which it
      // was found to exist.
      EXPECT_EQ(f->GetInitTimestamp(), 1000 + 500.0 * (i + 1));
      EXPECT_EQ(f->depth, 3);
      EXPECT_EQ(f->GetPatternConfig(CFG_SPEED, -1), 50);
      EXPECT_EQ(f->_pattern_configs, head->_pattern_configs);
      EXPECT_EQ(f->b_color, head->b_color);  // its own pair, not the list's
      EXPECT_TRUE(f->HasPattern(oMoveAlongAngle::StaticType()));
      EXPECT_EQ(f->_owner_enemy_inst, head->_owner_enemy_inst);
    }
    for (oObstacle* o : All<oObstacle>()) g.world.Destroy(o);
    // In the other case the owner was already destroyed above, so its pointer must not be used
    // again.
    if (!c.owner_dies) g.world.Destroy(owner);
  }
}

TEST_F(Bullets, ADropBlockDrawsItsLookFromItsOwnFourPairs) {
  std::set<double> colors, angles, sprites;
  // The look is random, so the sets below gather what turns up. If four values are equally likely,
  // 100 draws miss one of them with a chance of about 4 * 0.75^100, near 1e-12.
  for (int i = 0; i < 100; ++i) {
    auto* d = g.world.Create<oDropRect>(100, 100);
    const double color = d->GetPatternConfig(CFG_COLOR, -1);
    // Checked before the value serves as an index into the four pairs.
    ASSERT_TRUE(color >= 0 && color <= 3);
    // The stored colour counts within these four, not within the whole colour list: 2 stands for
    // entry 6 there.
    const int pairs[] = {0, 1, 6, 7};
    EXPECT_EQ(d->b_color, oObject::color_list()[pairs[static_cast<int>(color)]]);
    colors.insert(color);
    angles.insert(d->image_angle);
    sprites.insert(d->GetPatternConfig(CFG_SPRITE, -1));
    EXPECT_EQ(d->GetPatternConfig(CFG_DIRECTION, -1), 270);
    g.world.Destroy(d);
  }
  EXPECT_EQ(colors, (std::set<double>{0, 1, 2, 3}));
  EXPECT_EQ(angles, (std::set<double>{0, 90, 180, 270}));
  EXPECT_EQ(sprites, (std::set<double>{WireSprite(art::kHazardA), WireSprite(art::kHazardB)}));
}

TEST_F(Bullets, ACrossesBarsFollowItAndOutliveIt) {
  auto* cross = g.world.Create<oCross>(300, 200, 5);
  cross->InitPattern(&oMoveAlongAngle::StaticType());
  cross->SetPatternConfig(CFG_DIRECTION, 180);
  cross->SetPatternConfig(CFG_SPEED, 100);
  cross->image_xscale = 2;
  // The bars already exist when the cross has been created, before a frame has run.
  auto* hori = g.world.Find<oObstacle>(cross->rect_hori);
  auto* vert = g.world.Find<oObstacle>(cross->rect_vert);
  ASSERT_NE(hori, nullptr);
  ASSERT_NE(vert, nullptr);
  EXPECT_EQ(hori->depth, 15);
  EXPECT_FALSE(cross->visible);
  EXPECT_FALSE(eng::CollisionBox(*cross).has_value());
  RunUntil(1000);
  // 100 px/s for one second takes the cross from 300 to 200. A frame of 20 ms is worth 2 px, so
  // the tolerance of 3 allows for one frame more or less.
  EXPECT_NEAR(cross->x, 200, 3);
  EXPECT_EQ(hori->x, cross->x);
  EXPECT_EQ(vert->y, cross->y);
  // The bars are three times as long as the cross's scale: the horizontal one follows the x scale
  // of 2 and gets 6, the vertical one gets 3 from a y scale that the test leaves alone.
  EXPECT_EQ(hori->image_xscale, 6);
  EXPECT_EQ(vert->image_yscale, 3);
  // The ids are taken while the bars are known to exist; if they did go with the cross, asking
  // through the old pointers would be invalid.
  const eng::InstanceId h = hori->id(), v = vert->id();
  g.world.Destroy(cross);
  RunUntil(1100);
  EXPECT_TRUE(g.world.Exists(h));
  EXPECT_TRUE(g.world.Exists(v));
}

}  // namespace
