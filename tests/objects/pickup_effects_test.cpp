/*
 * Checks the effects shown when something is collected or destroyed: icons that fly to a counter,
 * the rising clock text with its sparks, and the burst of an explosion. Each case creates the
 * effect in an EffectsWorld, runs frames of a chosen length and compares positions, particle
 * counts and the number of punches with values worked out by hand. The counters are subclasses of
 * the real ones, so the icons find them as usual. The last case runs the effects with the game
 * clock going and again with it stopped, and expects identical results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "net/oknet_game.h"
#include "objects/oClockVFX.h"
#include "objects/oCoinVFX.h"
#include "objects/oEnemyExplosionVFX.h"
#include "support/effects_world.h"
#include "ui/ui_element_fn.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Number_Time.h"

namespace {

class oCountingGold : public oGold_display {
  ENG_OBJECT(oCountingGold, oGold_display)
 public:
  // Counts the call and then runs the real punch, so the counter under test behaves as it does in
  // the game.
  void DoPunch() override {
    ++punches;
    oGold_display::DoPunch();
  }
  int punches = 0;
};
ENG_REGISTER(oCountingGold);

class oCountingTime : public oUI_Display_Number_Time {
  ENG_OBJECT(oCountingTime, oUI_Display_Number_Time)
 public:
  void DoPunch() override {
    ++punches;
    oUI_Display_Number_Time::DoPunch();
  }
  int punches = 0;
};
ENG_REGISTER(oCountingTime);

TEST(FlyingIcons, FlyFromTheScreenPlaceToTheTargetOnTheMonotonicClock) {
  struct Case {
    const char* name;
    bool clock;
    double view_x, view_y;
  };
  const Case cases[] = {{"coin", false, 0, 0},
                        {"coin, scrolled camera", false, 120, 40},
                        {"clock, scrolled camera", true, -30, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsWorld w;
    // The counter must exist and have its place before the icon is made, because the icon reads
    // its destination once, at creation. The camera offset is also set first, since the start
    // place depends on it.
    eng::Instance* target = c.clock ? static_cast<eng::Instance*>(w.world.Create<oCountingTime>())
                                    : w.world.Create<oCountingGold>();
    target->x = 600;
    target->y = 20;
    w.cam->view_x = c.view_x;
    w.cam->view_y = c.view_y;
    eng::Instance* icon = c.clock
                              ? static_cast<eng::Instance*>(w.world.Create<oClockVFX_2>(400, 300))
                              : w.world.Create<oCoinVFX>(400, 300);
    // The icon is created in room coordinates but flies in screen coordinates, so the camera's
    // offset is subtracted: with the view at (120, 40) the start (400, 300) becomes (280, 260).
    const double sx = 400 - c.view_x, sy = 300 - c.view_y;
    EXPECT_DOUBLE_EQ(icon->x, sx);
    EXPECT_DOUBLE_EQ(icon->y, sy);
    // The target moving after the start changes nothing: it was taken once.
    target->x = 0;
    double elapsed = 0;
    for (double at : {150.0, 300.0, 450.0}) {
      SCOPED_TRACE(at);
      // One frame covers the whole step of 150 ms, so the position must follow from the elapsed
      // time and not from the number of frames.
      w.Run(1, (at - elapsed) / 1000);
      elapsed = at;
      const double p = at / 600;
      // Over the 600 ms, x moves evenly while y is eased, which bends the path. Halfway, the coin
      // has covered 0.0625 of its height, as it starts slowly, and the clock 0.9375, as it ends
      // slowly.
      const double ease = c.clock ? 1 - std::pow(1 - p, 4) : std::pow(p, 4);
      EXPECT_NEAR(icon->x, sx + (600 - sx) * p, 1e-9);
      EXPECT_NEAR(icon->y, sy + (20 - sy) * ease, 1e-9);
    }
    const eng::InstanceId id = icon->id();
    // The fourth step of 150 ms reaches 600 ms exactly: the icon goes and the counter is punched
    // once.
    w.Run(1, 0.15);
    EXPECT_FALSE(w.world.Exists(id));
    const int punches = c.clock ? static_cast<oCountingTime*>(target)->punches
                                : static_cast<oCountingGold*>(target)->punches;
    EXPECT_EQ(punches, 1);
  }
}

TEST(FlyingIcons, OnePunchPerCoinAndAMissingTargetEndsAtTheOriginWithout) {
  EffectsWorld w;
  auto* gold = w.world.Create<oCountingGold>();
  for (int k = 0; k < 3; ++k) w.world.Create<oCoinVFX>(100 + 50 * k, 300);
  w.Run(40);  // 40 frames of 1/60 s: past 600 ms
  EXPECT_EQ(w.world.Count(oCoinVFX::StaticType()), 0);
  EXPECT_EQ(gold->punches, 3) << "each coin punches on arrival";

  // Without a counter the flight heads for (0, 0) and punches nobody.
  w.world.Destroy(gold);
  auto* lost = w.world.Create<oCoinVFX>(300, 200);
  EXPECT_EQ(lost->target_x, 0);
  EXPECT_EQ(lost->target_y, 0);
  // 540 ms is nine tenths of the flight. On the way to (0, 0), x is down to 30 and y to 200 * (1 -
  // 0.6561) = 68.78.
  w.Run(1, 0.54);
  EXPECT_NEAR(lost->x, 300 * 0.1, 1e-9);
  EXPECT_NEAR(lost->y, 200 * (1 - std::pow(0.9, 4)), 1e-9);
  w.Run(1, 0.06);
  EXPECT_EQ(w.world.Count(oCoinVFX::StaticType()), 0);

  // A counter gone before the coin arrives is skipped.
  auto* late = w.world.Create<oCountingGold>();
  w.world.Create<oCoinVFX>(300, 200);
  // Destroyed while the coin is in flight; the coin must still finish its flight and disappear.
  w.world.Destroy(late);
  w.Run(40);
  EXPECT_EQ(w.world.Count(oCoinVFX::StaticType()), 0);
}

TEST(ClockEffect, RisesForOneSecondOfFrameTimeWithSparksFromItsStartPoint) {
  EffectsWorld w;
  w.cam->view_x = 50;  // the sparks stay in the room: no conversion
  auto* timer = w.world.Create<oCountingTime>();
  timer->x = 300;
  timer->y = 10;
  auto* fx = w.world.Create<oClockVFX>(400, 300, 5);
  const eng::InstanceId id = fx->id();
  EXPECT_EQ(w.world.Count(oClockVFX_2::StaticType()), 1);
  const oClockVFX_2* icon = w.world.First<oClockVFX_2>();
  EXPECT_EQ(icon->depth, -200);
  // Only the icon is converted to screen coordinates, 400 - 50 = 350. The text effect stays at its
  // place in the room.
  EXPECT_DOUBLE_EQ(icon->x, 350);
  EXPECT_EQ(fx->_number_text, "+5");
  EXPECT_EQ(fx->_text, "sec");
  // Frames of 1/16 s: sixteen of them make the second exactly.
  std::vector<int> burst_frames;
  for (int k = 1; k <= 16; ++k) {
    // A count that is higher after the frame than before marks a frame in which sparks were
    // emitted.
    const int before = w.CountOf(w.fn().app_ps0, PT_COLLECT_RISE);
    w.Run(1, 1.0 / 16);
    if (w.CountOf(w.fn().app_ps0, PT_COLLECT_RISE) > before) burst_frames.push_back(k);
    if (k < 16) {
      ASSERT_TRUE(w.world.Exists(id));
      // The text rises one pixel per frame.
      EXPECT_DOUBLE_EQ(fx->y, 300 - k);
    }
  }
  EXPECT_FALSE(w.world.Exists(id));
  EXPECT_EQ(burst_frames, (std::vector<int>{5, 10, 15}));
  // Every spark was born around the start point; the youngest is still there.
  const eng::Particle& youngest = w.ps().Living(w.fn().app_ps0)->back();
  // Sparks stay around the start point even though the text has risen 15 px by the last burst.
  // Converted to the screen, x would lie around 350 and fall outside the tolerance.
  EXPECT_NEAR(youngest.x, 400, 30);
  EXPECT_NEAR(youngest.y, 300, 30);
  EXPECT_EQ(w.ps().EmitterCount(w.fn().app_ps0), 0) << "its emitter went with it";
  // At 1/16 s per frame the icon's 600 ms are over in the tenth frame, well before the text ends.
  EXPECT_EQ(timer->punches, 1) << "the icon arrived after 600 ms";
}

TEST(EnemyExplosion, FortyParticlesOfItsListThenGone) {
  struct Case {
    const char* name;
    std::vector<int> pts;
    std::size_t colours;
  };
  const Case cases[] = {
      {"lime alone by default", {}, 1},
      {"the start gate's eight colours",
       {PT_BURST_LIGHT_PINK, PT_BURST_WHITE, PT_BURST_LIME, PT_BURST_GREY, PT_BURST_YELLOW,
        PT_BURST_BLUE, PT_BURST_PINK, PT_BURST_PURPLE},
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsWorld w(3);
    // An empty list stands for creating the effect plainly, so that its own default colour is
    // used. Otherwise the list is handed over as part of the creation.
    eng::Instance* fx = c.pts.empty() ? w.world.Create<oEnemyExplosionVFX>(200, 200)
                                      : create_effect_with_types(oEnemyExplosionVFX::StaticType(),
                                                                 200, 200, 0, c.pts);
    const eng::InstanceId id = fx->id();
    // The effect must outlast six frames and be gone after one more. Its particles are counted
    // only then, so they have to survive the instance that made them.
    w.Run(6);
    EXPECT_TRUE(w.world.Exists(id));
    w.Run();
    EXPECT_FALSE(w.world.Exists(id)) << "gone after its sixth frame";
    const auto& all = *w.ps().Living(w.fn().app_ps1);
    EXPECT_EQ(all.size(), 40u);
    std::set<int> types;
    for (const eng::Particle& p : all) types.insert(p.type);
    // Which particle gets which type is left open; as many different types must turn up among the
    // forty as the list holds.
    EXPECT_EQ(types.size(), c.colours);
  }
}

// Everything above runs on the monotonic clock, frame times and frame counts:
// a paused game clock must change nothing of it.
TEST(PickupEffects, APausedGameClockChangesNothing) {
  struct Seen {
    std::vector<double> coin_y, clock_y;
    int particles = 0;
    // Compares the recorded positions exactly, without a tolerance: the two runs must agree to the
    // last bit.
    bool operator==(const Seen&) const = default;
  };
  auto run = [](bool paused) {
    // Both runs build the world with the same argument, so the paused clock is the only difference
    // between them.
    EffectsWorld w(9);
    auto* game = w.world.Create<oknet_game>();
    game->ToggleTimeline(!paused, true);
    w.world.Create<oGold_display>();
    auto* coin = w.world.Create<oCoinVFX>(300, 300);
    auto* clock = w.world.Create<oClockVFX>(500, 300);
    w.world.Create<oEnemyExplosionVFX>(100, 100);
    Seen s;
    // Thirty frames are about 500 ms, less than the coin's 600 ms flight and the clock's full
    // second, so both pointers stay valid for the whole loop.
    for (int k = 0; k < 30; ++k) {
      w.Run();
      s.coin_y.push_back(coin->y);
      s.clock_y.push_back(clock->y);
    }
    s.particles = w.ps().Count(w.fn().app_ps0) + w.ps().Count(w.fn().app_ps1);
    return s;
  };
  const Seen running = run(false), paused = run(true);
  EXPECT_EQ(running, paused);
  // The explosion alone gives forty particles, so a higher count shows that the clock's sparks
  // were part of the comparison too.
  EXPECT_GT(running.particles, 40);
}

}  // namespace
