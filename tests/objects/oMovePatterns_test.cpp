/*
 * Runs the movement and look patterns on host objects in small game worlds and compares the result
 * with positions, scales and frames worked out by hand. The tests follow one path: set the clock,
 * create a host, add patterns, write their configs, move the clock on, then call the host's update
 * callbacks inside its world. Nothing advances by itself, so a result depends on the game time set
 * last and on which callback was called. Later tests add what one look cannot show: state sent to
 * a second world, state kept between updates, and one course run at several frame rates.
 */
#include "objects/oMovePatterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/oTween.h"
#include "core/twerp.h"
#include "net/knet_codecs.h"
#include "net/knet_entity_state.h"
#include "objects/oObject.h"
#include "support/game_world.h"
#include "support/test_sprite.h"

namespace {

struct HostSetup {
  std::vector<const eng::TypeInfo*> patterns;
  std::vector<double> config;  // key, value, ...
};

// A host started at game time 1000 at (sx, sy), run `e` ms later.
oObject* RunHost(GameWorld& g, const HostSetup& s, double sx, double sy, double e) {
  // The clock must stand at 1000 before Create, because elapsed time is measured from the start.
  // Configs are written after InitPattern so that they replace the defaults a pattern sets for
  // itself.
  g.SetGameTime(1000);
  auto* h = g.world.Create<oObject>(sx, sy);
  for (const auto* p : s.patterns) h->InitPattern(p);
  h->BatchSetPatternConfigs(s.config);
  g.SetGameTime(1000 + e);
  // Both callbacks are run because patterns differ in where they act: the glide back to the start
  // moves in OnEarlyUpdate, the orbit around an object in OnUpdate. OnLateUpdate is not called
  // here, so a test that needs it must call it itself. The world owns the host, and the returned
  // pointer is good only while that world and the host live.
  g.world.RunAs(h, [&] {
    h->OnEarlyUpdate();
    h->OnUpdate();
  });
  return h;
}

const eng::TypeInfo* T(const eng::TypeInfo& t) {
  return &t;
}
// Position configs hold converted coordinates, not plain world ones, so x and y values pass
// through these two helpers before they are written or compared.
double Ux(double x) {
  return to_unsigned_x(x);
}
double Uy(double y) {
  return to_unsigned_y(y);
}

// Each row places a host at (100, 200) and looks at it once, e ms later. Y grows downwards, so a
// direction of 90 lowers y: 100 px/s for 500 ms takes 200 to 150.
TEST(MovePatterns, PositionsAtChosenTimes) {
  const auto* along = T(oMoveAlongAngle::StaticType());
  const auto* accel = T(oAcceleration::StaticType());
  const auto* around = T(oMoveAround::StaticType());
  const auto* target = T(oMoveToTarget::StaticType());
  const auto* orbit = T(oOrbitToAngle::StaticType());
  const auto* patrol = T(oPatrolOrthoAngle::StaticType());
  const auto* still = T(oStatic::StaticType());
  const auto* held = T(oPauseOrbitAngle::StaticType());
  struct Case {
    const char* name;
    HostSetup setup;
    double e, x, y;
  };
  // Acceleration adds a distance that grows with the square of time: 180 px down after 1 s, but
  // 180 x 0.25 = 45 after half a second, hence y 245. The circling rows use centre (446, 224) and
  // radius 50 wherever the host was made, so 90 degrees is (446, 174). The target rows start from
  // (0, 0), not from the host's place, so halfway to (100, 50) is (50, 25). A lifetime of 1000
  // shortens a move time of 4000, which puts 500 ms at the middle.
  const Case cases[] = {
      {"static", {{still}, {}}, 500, 100, 200},
      {"along 0", {{along}, {}}, 1000, 220, 200},
      {"along 90", {{along}, {CFG_DIRECTION, 90, CFG_SPEED, 100}}, 500, 100, 150},
      {"along + accel 1 s", {{along, accel}, {}}, 1000, 220, 380},
      {"along + accel 0.5 s", {{along, accel}, {}}, 500, 160, 245},
      {"around ccw", {{around}, {}}, 750, 446, 174},
      {"around cw", {{around}, {CFG_CLOCKWISE, 1}}, 750, 446, 274},
      {"to target linear",
       {{target}, {CFG_TO_X, Ux(100), CFG_TO_Y, Uy(50), CFG_MOVE_TIME, 1000, CFG_MOVE_EASE, 1}},
       500,
       50,
       25},
      {"to target capped by lifetime",
       {{target}, {CFG_TO_X, Ux(100), CFG_MOVE_TIME, 4000, CFG_LIFETIME, 1000, CFG_MOVE_EASE, 1}},
       500,
       50,
       0},
      {"orbit 0 to 0 runs a full turn",
       {{orbit}, {CFG_ANGLE_TO, 0, CFG_ORBIT_EASE, 1}},
       500,
       396,
       224},
      {"orbit quarter", {{orbit}, {CFG_ANGLE_TO, 0, CFG_ORBIT_EASE, 1}}, 250, 446, 174},
      {"orbit clockwise to -180",
       {{orbit}, {CFG_ANGLE_TO, 180, CFG_CLOCKWISE, 1, CFG_ORBIT_EASE, 1}},
       500,
       446,
       274},
      {"orbit done", {{orbit}, {CFG_ORBIT_EASE, 1}}, 5000, 396, 224},
      {"patrol after static", {{still, patrol}, {}}, 500, 100, 170},
      {"patrol period end", {{still, patrol}, {}}, 2000, 100, 200},
      {"held point", {{held}, {CFG_ANGLE_FROM, 90}}, 500, 446, 174},
      // Default curves: in-out quad reaches 22.5 degrees at a quarter time;
      // out back at half time stands at 1.0625 of the way.
      {"orbit default ease", {{orbit}, {}}, 250, 492.19397662556435, 204.8658283817455},
      {"to target default ease",
       {{target}, {CFG_TO_X, Ux(100), CFG_TO_Y, Uy(50), CFG_MOVE_TIME, 1000}},
       500,
       106.25,
       53.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps hosts and clock settings of earlier rows out of the result.
    GameWorld g;
    oObject* h = RunHost(g, c.setup, 100, 200, c.e);
    EXPECT_NEAR(h->x, c.x, 1e-9);
    EXPECT_NEAR(h->y, c.y, 1e-9);
  }
}

// Setting x to 300 leaves the start at 100, which is where the glide ends. The later timestamp
// moves the whole course: with a lifetime of 1000 from 1500, the middle falls at 2000 and the end
// at 2500. Times outside that span are clamped, so 1200 gives the first place and 4000 the last.
TEST(MovePatterns, MoveToStartGlidesBackAndHoldsBeforeItsStart) {
  GameWorld g;
  g.SetGameTime(1000);
  auto* h = g.world.Create<oObject>(100, 100);
  h->x = 300;  // made at one place, started at another
  h->InitPattern(&oMoveToStart::StaticType());
  EXPECT_EQ(h->GetPatternConfig(CFG_LIFETIME, 0), 1000);
  h->SetInitTimestamp(1500);
  struct Case {
    double now, x;
  };
  const Case cases[] = {{1200, 300}, {1500, 300}, {2000, 200}, {2500, 100}, {4000, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    g.SetGameTime(c.now);
    g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
    EXPECT_NEAR(h->x, c.x, 1e-9);  // in-out back passes the middle at half time
    EXPECT_NEAR(h->y, 100, 1e-9);
  }
}

// A glide that starts between pixels takes the same course on the devices that
// receive it as on the one that made it.
TEST(MovePatterns, MoveToStartStoresWholePixelsThatTravelUnchanged) {
  GameWorld maker, receiver;
  maker.SetGameTime(1000);
  receiver.SetGameTime(1000);
  EntityState sent;
  oObject* a = nullptr;
  {
    // The scope makes the maker's world the current one while its id source is set and the object
    // is created and written out. The id source is replaced before Create so that it is in place
    // when the object is made.
    eng::World::Scope s(maker.world);
    maker.world.Get<ObjectIdSource>().NewObjectId = [] { return 5; };
    a = maker.world.Create<oObject>(100.4, 200.6);
    // The place is changed before InitPattern so that the glide is set up from here, with
    // fractions on both ends. Rounding to the nearest pixel turns 300.7 into 301, 50.2 into 50,
    // 100.4 into 100 and 200.6 into 201.
    a->x = 300.7;
    a->y = 50.2;
    a->InitPattern(&oMoveToStart::StaticType());
    a->SetPatternConfig(CFG_MOVE_EASE, 1);
    a->EntityInit(sent);
    a->EntitySnapshot(sent);
  }
  struct Key {
    int key;
    double value;
  };
  const Key keys[] = {
      {CFG_FROM_X, Ux(301)}, {CFG_FROM_Y, Uy(50)}, {CFG_TO_X, Ux(100)}, {CFG_TO_Y, Uy(201)}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(a->GetPatternConfig(k.key, -1), k.value);
  }
  // The receiver is made at (0, 0), away from the whole course, so it can agree with the maker
  // only through the applied state.
  auto* b = receiver.world.Create<oObject>(0, 0);
  b->EntityApply(sent, 0);
  for (double now : {1000.0, 1250.0, 1500.0, 2000.0}) {
    SCOPED_TRACE(now);
    maker.SetGameTime(now);
    receiver.SetGameTime(now);
    maker.world.RunAs(a, [&] { a->OnEarlyUpdate(); });
    receiver.world.RunAs(b, [&] { b->OnEarlyUpdate(); });
    EXPECT_NEAR(b->x, a->x, 1e-9);
    EXPECT_NEAR(b->y, a->y, 1e-9);
  }
  // The end is the stored whole pixel, 100, and not the 100.4 the object was created at. Without
  // this check both sides could agree on a wrong place.
  EXPECT_NEAR(a->x, 100, 1e-9);
}

TEST(MovePatterns, Looks) {
  struct Case {
    const char* name;
    const eng::TypeInfo* pattern;
    double e;
    double xscale, yscale, alpha, angle;
  };
  // The punch rests at scale 1 for 100 ms, grows to 3 by 300 ms and is back at 1 by 500 ms, when
  // the cycle repeats; 550 is thus 50 ms into the next rest. Both halves move fast first: at half
  // time they have covered 1 - 0.5^5 = 0.96875 of the way, giving 1 + 2 x 0.96875 = 2.9375 growing
  // and 3 - 1.9375 = 1.0625 shrinking.
  const Case cases[] = {
      {"punch rest", T(oScalePunch::StaticType()), 50, 1, 1, 1, 0},
      {"punch grows", T(oScalePunch::StaticType()), 100, 1, 1, 1, 0},
      {"punch at max", T(oScalePunch::StaticType()), 300, 3, 3, 1, 0},
      {"punch next cycle", T(oScalePunch::StaticType()), 550, 1, 1, 1, 0},
      {"punch half grown", T(oScalePunch::StaticType()), 200, 2.9375, 2.9375, 1, 0},
      {"punch half shrunk", T(oScalePunch::StaticType()), 400, 1.0625, 1.0625, 1, 0},
      {"blink start", T(oAlphaBlink::StaticType()), 0, 1, 1, 1, 0},
      {"blink half", T(oAlphaBlink::StaticType()), 250, 1, 1, 0.75, 0},
      {"scale x half", T(oScaleX::StaticType()), 750, 1.25, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    oObject* h = RunHost(g, {{c.pattern}, {}}, 100, 100, c.e);
    EXPECT_NEAR(h->image_xscale, c.xscale, 1e-9);
    EXPECT_NEAR(h->image_yscale, c.yscale, 1e-9);
    EXPECT_NEAR(h->image_alpha, c.alpha, 1e-9);
  }
  // The spin counts from game time 0.
  GameWorld g;
  // No time passes after creation here, yet the pattern has set the start timestamp to 0, so 1000
  // ms count as elapsed and make one full turn. The angle is kept at 360 and not folded back to 0.
  oObject* h = RunHost(g, {{T(oImageSpin::StaticType())}, {}}, 100, 100, 0);
  EXPECT_EQ(h->GetInitTimestamp(), 0);
  EXPECT_NEAR(h->image_angle, 360, 1e-9);
}

TEST(MovePatterns, FrameAnimationAndWarningLine) {
  GameWorld g;
  UseTestSprite(g.world, 10);
  struct Case {
    double e;
    bool reverse;
    double frame;
  };
  // With an even curve the frame runs from 0 to 4 in 500 ms: at 125 ms it is 4 x 0.25 = 1, or 4 -
  // 1 = 3 when reversed. At 900 ms the run is over and holds its last frame, which is 0 in
  // reverse.
  const Case cases[] = {
      {125, false, 1}, {125, true, 3}, {250, false, 2}, {900, false, 4}, {900, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.e) + (c.reverse ? " reversed" : ""));
    // The rows share one world, so RunHost sets the clock back to 1000 and makes another host each
    // time. Earlier hosts stay in the world but are not updated again.
    oObject* h = RunHost(g,
                         {{T(oAlertSpriteAnimate::StaticType())},
                          {CFG_ANIM_EASE, 1, CFG_ANIM_REVERSE, c.reverse ? 1.0 : 0.0}},
                         0, 0, c.e);
    EXPECT_EQ(h->_img_idx, c.frame);
  }
  // Only a child of oTween hands the frame on.
  g.SetGameTime(1000);
  auto* plain = g.world.Create<oTween>();
  oTween* frame = g.world.Create<oTween_Img_Idx>();
  for (oTween* t : {plain, frame}) {
    t->InitPattern(&oAlertSpriteAnimate::StaticType());
    t->SetPatternConfig(CFG_ANIM_EASE, 1);
  }
  g.SetGameTime(1250);
  for (oTween* t : {plain, frame}) g.world.RunAs(t, [&] { t->OnEarlyUpdate(); });
  EXPECT_EQ(plain->_tween_arg, TWEEN_ARG_NONE);
  EXPECT_EQ(frame->_tween_arg, 2);

  oObject* w = RunHost(g, {{T(oWarnLineToTarget::StaticType())}, {CFG_WARN_LINE_EASE, 1}}, 0, 0, 0);
  EXPECT_TRUE(w->perform_pattern_draw);
  EXPECT_EQ(w->GetPatternConfig(CFG_LIFETIME, 0), 1000);
  g.SetGameTime(1500);
  // The line's end point and frame are worked out in OnLateUpdate, which RunHost does not call.
  // Half of the 1000 ms lifetime has passed, so an even curve puts the end at half of (900, 520).
  g.world.RunAs(w, [&] { w->OnLateUpdate(); });
  const auto* st = w->GetPatternState<WarnLineState>(oWarnLineToTarget::StaticType());
  ASSERT_NE(st, nullptr);
  EXPECT_NEAR(st->draw_x, 450, 1e-9);
  EXPECT_NEAR(st->draw_y, 260, 1e-9);
  EXPECT_EQ(st->img_num, 0);  // 5 frames at 10/s after 0.5 s: frame 5 mod 5
  EXPECT_EQ(st->fill_color, 0xFF6262u);

  // The default curves: out back for the line, out cubic for the frames.
  oObject* d = RunHost(g, {{T(oWarnLineToTarget::StaticType())}, {}}, 0, 0, 500);
  g.world.RunAs(d, [&] { d->OnLateUpdate(); });
  const auto* ds = d->GetPatternState<WarnLineState>(oWarnLineToTarget::StaticType());
  EXPECT_NEAR(ds->draw_x, 956.25, 1e-9);
  EXPECT_NEAR(ds->draw_y, 552.5, 1e-9);
  oObject* a = RunHost(g, {{T(oAlertSpriteAnimate::StaticType())}, {}}, 0, 0, 125);
  EXPECT_EQ(a->_img_idx, 2);  // 4 x 0.578125, rounded
}

TEST(MovePatterns, StatefulPatternsReadTheirOwnState) {
  GameWorld g;
  g.SetGameTime(1000);
  auto* h = g.world.Create<oObject>(100, 100);
  h->InitPattern(&oStatic::StaticType());
  h->InitPattern(&oCircleAroundCenter::StaticType());
  // The radius lives in the pattern's own state and not in a config, so it is written there
  // directly, after InitPattern has made that state. The host then stands 10 px above its start.
  h->GetPatternState<CircleAroundCenterState>(oCircleAroundCenter::StaticType())->radius = 10;
  g.SetGameTime(1500);
  g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
  EXPECT_NEAR(h->x, 100, 1e-9);
  EXPECT_NEAR(h->y, 90, 1e-9);

  auto* target = g.world.Create<oObject>(300, 300);
  // The orbiter finds its target by this id, which is matched with CFG_TARGET_ID, and not by a
  // pointer. It then circles the target's place at a distance of 50, here straight above it.
  target->_obj_id = 7;
  auto* orbiter = g.world.Create<oObject>(0, 0);
  orbiter->InitPattern(&oOrbitAroundObject::StaticType());
  orbiter->SetPatternConfig(CFG_TARGET_ID, 7);
  g.SetGameTime(1500 + 3000);
  g.world.RunAs(orbiter, [&] { orbiter->OnUpdate(); });
  EXPECT_NEAR(orbiter->x, 300, 1e-9);
  EXPECT_NEAR(orbiter->y, 250, 1e-9);
  // The id is taken while the orbiter still exists. The next update finds no target and removes
  // the orbiter, so its pointer must not be read after that.
  const eng::InstanceId orbiter_id = orbiter->id();
  g.world.Destroy(target);
  g.world.RunAs(orbiter, [&] { orbiter->OnUpdate(); });
  EXPECT_FALSE(g.world.Exists(orbiter_id));
}

TEST(MovePatterns, MoveAlongAngleWraps) {
  // Started at game time 1000 and seen 'e' ms later; the wrap is taken at the
  // moment the course crossed the widened field's edge.
  struct Case {
    const char* name;
    double sx, sy, dir, speed, mode, e;
    // A wrap restarts the course: it rewrites direction, start place and start time, and x and y
    // follow from those new values.
    double x, y, new_dir, start_x, start_y, start_time;
    bool snapping;
  };
  // At 1000 px/s the host covers 1 px per ms, so from 1040 it reaches the edge at 1050 after 10
  // ms. A mirror sends x to 892 - x, here -158, and the millisecond left over brings it to -157.
  // Mode 2 picks the row from the exit time, so leaving at 2100 gives 268 where 1010 gave 142. In
  // the 315 row, climbing 10 px at 45 degrees takes 141.42 ms. A host already outside wraps at its
  // start time, from its own x: 892 - 1060 = -168.
  const Case cases[] = {
      {"mirror", 1040, 260, 0, 1000, 1, 11, -157, 260, 0, -158, 260, 1010, true},
      {"mirror onto a row", 1040, 260, 0, 1000, 2, 11, -157, 142, 0, -158, 142, 1010, true},
      {"row from the moment of exit", 1039, 260, 0, 10, 2, 1200, -157, 268, 0, -158, 268, 2100,
       true},
      {"turn back at the right", 1040, 260, 0, 1000, 3, 11, 1049, 260, 180, 1050, 260, 1010, false},
      {"turn to 315 at the top", 400, -90, 45, 100, 3, 200, 414.14213562373095, -95.857864376269049,
       315, 410, -100, 1141.4213562373095, false},
      {"outside from the start", 1060, 260, 0, 1000, 1, 1, -167, 260, 0, -168, 260, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    oObject* h = RunHost(g,
                         {{T(oMoveAlongAngle::StaticType())},
                          {CFG_DIRECTION, c.dir, CFG_SPEED, c.speed, CFG_WRAP_MODE, c.mode}},
                         c.sx, c.sy, c.e);
    EXPECT_NEAR(h->x, c.x, 1e-9);
    EXPECT_NEAR(h->y, c.y, 1e-9);
    EXPECT_EQ(h->GetPatternConfig(CFG_DIRECTION, -1), c.new_dir);
    EXPECT_NEAR(h->xstart, c.start_x, 1e-9);
    EXPECT_NEAR(h->ystart, c.start_y, 1e-9);
    EXPECT_NEAR(h->GetInitTimestamp(), c.start_time, 1e-9);
    const auto* st = h->GetPatternState<MoveAlongAngleState>(oMoveAlongAngle::StaticType());
    EXPECT_EQ(st->snapping, c.snapping);
    EXPECT_EQ(st->snapped, 1);
  }
  // After a mirror it does not wrap again until it is back inside.
  GameWorld g;
  oObject* h = RunHost(g, {{T(oMoveAlongAngle::StaticType())}, {CFG_SPEED, 1000, CFG_WRAP_MODE, 1}},
                       1040, 260, 11);
  // The state pointer is fetched once and read again after later updates, so it shows the live
  // flag. At -152 the host still counts as outside; 10 ms later, at -142, it is inside and the
  // flag clears without a second wrap.
  const auto* st = h->GetPatternState<MoveAlongAngleState>(oMoveAlongAngle::StaticType());
  g.SetGameTime(g.GameTime() + 5);
  g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
  EXPECT_NEAR(h->x, -152, 1e-9);
  EXPECT_TRUE(st->snapping);
  g.SetGameTime(g.GameTime() + 10);
  g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
  EXPECT_FALSE(st->snapping);
  EXPECT_EQ(st->snapped, 1);
  // Mirrored at the top it keeps climbing and never comes back to wrap again.
  GameWorld top;
  // Leaving by the top also mirrors x, so 300 becomes 892 - 300 = 592. Five seconds of climbing
  // would give many chances for another wrap, yet the count stays at 1.
  oObject* up = RunHost(
      top,
      {{T(oMoveAlongAngle::StaticType())}, {CFG_DIRECTION, 90, CFG_SPEED, 1000, CFG_WRAP_MODE, 1}},
      300, -90, 5000);
  const auto* ust = up->GetPatternState<MoveAlongAngleState>(oMoveAlongAngle::StaticType());
  EXPECT_EQ(ust->snapped, 1);
  EXPECT_TRUE(ust->snapping);
  EXPECT_NEAR(up->x, 592, 1e-6);
}

// The same wrapping host run at different frame rates stands at the same place
// at the same game times: its course is a function of game time alone.
TEST(MovePatterns, WrapsAgreeAtEveryFrameRate) {
  struct Case {
    const char* name;
    double sx, sy, dir, speed, mode;
  };
  const Case cases[] = {
      {"mirror", 1003.5, 300, 0, 600, 1},
      {"mirror slanted", 700, 300, 3, 700, 1},
      {"mirror onto rows", 1003.5, 300, 0, 600, 2},
      {"rows climbing", 200, 500, 20, 650, 2},
      {"turns", 500, 250, 30, 700, 3},
      {"turns steep", 450, 200, 80, 900, 3},
  };
  // Game times after the start (at 1000), some just after a wrap.
  std::vector<double> at;
  // The extra 3 ms keep the chosen times off the frame times at 60, 64 and 30 frames per second,
  // so each one is a separate look between two frames.
  for (double t = 250; t <= 14000; t += 250) at.push_back(1000 + t + 3);
  struct Seen {
    std::vector<std::pair<double, double>> places;
    int wraps;
  };
  auto run = [&](const Case& c, double fps) {
    GameWorld g;
    g.SetGameTime(1000);
    auto* h = g.world.Create<oObject>(c.sx, c.sy);
    h->InitPattern(&oMoveAlongAngle::StaticType());
    h->BatchSetPatternConfigs({CFG_DIRECTION, c.dir, CFG_SPEED, c.speed, CFG_WRAP_MODE, c.mode});
    Seen seen;
    std::size_t next = 0;
    for (int frame = 1; next < at.size(); ++frame) {
      // Frame times are computed from the frame number and not summed up, so rounding errors do
      // not build up over the run.
      const double t = 1000 + frame * 1000.0 / fps;
      // A chosen time that falls between two frames is looked at on its own.
      for (; next < at.size() && at[next] <= t; ++next) {
        g.SetGameTime(at[next]);
        g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
        seen.places.emplace_back(h->x, h->y);
      }
      g.SetGameTime(t);
      g.world.RunAs(h, [&] { h->OnEarlyUpdate(); });
    }
    seen.wraps = h->GetPatternState<MoveAlongAngleState>(oMoveAlongAngle::StaticType())->snapped;
    return seen;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen base = run(c, 60);
    // A course that hardly wrapped would agree at any rate and prove little. In the first row the
    // host exits after 46.5 / 0.6 = 77.5 ms and then needs about 2013 ms for each crossing of 1208
    // px, which leaves room for several wraps in 14 s.
    EXPECT_GE(base.wraps, 4);
    for (double fps : {64.0, 30.0}) {
      SCOPED_TRACE(fps);
      const Seen other = run(c, fps);
      EXPECT_EQ(other.wraps, base.wraps);
      // Equal sizes are required before the loop, because it reads both lists by the same index.
      ASSERT_EQ(other.places.size(), base.places.size());
      for (std::size_t i = 0; i < at.size(); ++i) {
        SCOPED_TRACE(at[i]);
        // The tolerance is wider than in the single-wrap tests because each wrap computes a new
        // start from the last one, so small rounding differences can add up.
        EXPECT_NEAR(other.places[i].first, base.places[i].first, 0.01);
        EXPECT_NEAR(other.places[i].second, base.places[i].second, 0.01);
      }
    }
  }
}

}  // namespace
