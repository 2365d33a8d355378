/*
 * Checks the particle type table, the lifetime of the three particle systems, where they are
 * drawn, and the burst helpers. EffectsWorld supplies a world whose UI controller has already made
 * the systems and filled the table; the tests reach handles through fn() or pt_handle and the
 * engine's particles through ps(). Table indices and engine handles are different numbers, so an
 * index is translated before it is emitted or looked up. Lifetimes are tested by stepping whole
 * frames and counting what is left.
 */
#include "widgets/particles_fn.h"

#include <gtest/gtest.h>

#include <set>

#include "core/art_effects.h"
#include "support/effects_world.h"
#include "ui/ui_element_fn.h"

namespace {

TEST(ParticleTable, SixtyFourDistinctTypesWithTheirDeathLinks) {
  EffectsWorld w;
  const std::vector<int>& pts = w.fn().pts;
  ASSERT_EQ(pts.size(), 64u);
  EXPECT_EQ(std::set<int>(pts.begin(), pts.end()).size(), 64u) << "no entry copies another";
  for (int i = 0; i < PT_COUNT; ++i) {
    SCOPED_TRACE(i);
    const eng::ParticleType* t = w.ps().Type(pts[i]);
    ASSERT_NE(t, nullptr);
    // -1 means that the type leaves nothing behind. Otherwise one particle of the linked entry is
    // born at its death, and the link is stored as an engine handle, hence pts[to] in the
    // comparison and not the bare index.
    int to = -1;
    if (i == PT_GOLD_COIN) to = PT_GOLD_COIN_SPARK;
    if (i == PT_COLLECT_RISE) to = PT_COLLECT_STAR;
    if (i >= PT_CELEBRATION_PINK && i <= PT_CELEBRATION_BLUE) to = PT_CELEBRATION_POP;
    if (i == PT_CELEBRATION2_PINK || i == PT_CELEBRATION2_NAVY) to = PT_CELEBRATION2_POP;
    EXPECT_EQ(t->death_type, to < 0 ? KVL_NONE : pts[to]);
    EXPECT_EQ(t->death_count, to < 0 ? 0 : 1);
  }
  particles_fn_build_table();
  EXPECT_EQ(w.fn().pts, pts) << "a second build keeps the table";
  // Valid indices run from 0 to 63; the two values just outside give no handle and do not read
  // past the table.
  EXPECT_EQ(pt_handle(-1), KVL_NONE);
  EXPECT_EQ(pt_handle(64), KVL_NONE);
}

TEST(ParticleTable, EntriesCarryTheirRows) {
  EffectsWorld w;
  struct Case {
    int index;
    int sprite;  // -1 for a shape
    eng::ParticleSpriteMode mode;
    double size_min, size_incr, xscale;
    int life_min, life_max;
    double speed_min, speed_incr, dir_min, dir_max, gravity;
    std::uint32_t color0;
    double alpha0, alpha2;
  };
  using M = eng::ParticleSpriteMode;
  const Case cases[] = {
      {PT_GOLD_COIN, art::kPartCoin, M::kStill, 1, 0, 1, 80, 120, 13, -0.5, 0, 360, 0, 0xFDFDFD, 1,
       1},
      {PT_GOLD_COIN_SPARK, art::kPartCoin, M::kStretch, 1, 0, 1, 8, 8, 0, 0, 0, 360, 0.05, 0xFDFDFD,
       1, 0.2},
      {PT_CONFETTI + 6, -1, M::kStill, 0.08, 0, 1.5, 300, 400, 1, 0, 200, 340, 0, 0x00F900, 1, 1},
      {PT_PLAYER_TAIL + 3, -1, M::kStill, 0.1, -0.01, 0.5, 30, 60, 0, -0.1, 0, 360, 0, 0xFFFFFF, 1,
       1},
      {PT_BURST_GREY, art::kPartBurst, M::kCycle, 1, 0, 1, 40, 80, 12, -0.2, 0, 360, 0, 0x666666, 1,
       1},
      {PT_ITEM_SPARK_STAR, -1, M::kStill, 2, -0.02, 0.1, 80, 80, 0.2, 0, 82, 109, 0, 0xFEFFFF, 1,
       1},
      {PT_RISING_STAR_ORANGE, -1, M::kStill, 0.4, -0.01, 1, 80, 120, 0.2, 0.01, 90, 90, 0, 0xFFA3FF,
       0, 1},
      {PT_BOSS_FAIL, art::kPartFailure, M::kCycle, 2, 0, 1, 60, 100, 2, 0, 0, 360, 0, 0x72F900, 1,
       0},
      {PT_SPARKLE, art::kPartSparkle, M::kStretch, 1, 0, 1, 30, 30, 0, 0, 0, 0, 0, 0xFFFFFF, 1, 1},
      {PT_CELEBRATION2_NAVY, art::kPartCelebrationB, M::kStill, 1, 0, 1, 60, 150, 0.2, 0, 90, 90, 0,
       0x011892, 0, 1},
      {PT_CELEBRATION2_POP, art::kPartCelebrationB, M::kCycle, 1, 0, 1, 12, 12, 0.5, 0, 90, 90, 0,
       0x7980FF, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const eng::ParticleType& t = *w.ps().Type(pt_handle(c.index));
    EXPECT_EQ(t.sprite, c.sprite);
    // Shape rows carry a mode just to fill the column, so it is compared for sprite entries alone.
    if (c.sprite >= 0) {
      EXPECT_EQ(t.sprite_mode, c.mode);
    }
    EXPECT_DOUBLE_EQ(t.size.min, c.size_min);
    EXPECT_DOUBLE_EQ(t.size.incr, c.size_incr);
    EXPECT_DOUBLE_EQ(t.xscale, c.xscale);
    EXPECT_EQ(t.life_min, c.life_min);
    EXPECT_EQ(t.life_max, c.life_max);
    EXPECT_DOUBLE_EQ(t.speed.min, c.speed_min);
    EXPECT_DOUBLE_EQ(t.speed.incr, c.speed_incr);
    EXPECT_DOUBLE_EQ(t.direction.min, c.dir_min);
    EXPECT_DOUBLE_EQ(t.direction.max, c.dir_max);
    EXPECT_DOUBLE_EQ(t.gravity, c.gravity);
    EXPECT_EQ(t.color[0], c.color0);
    EXPECT_DOUBLE_EQ(t.alpha[0], c.alpha0);
    EXPECT_DOUBLE_EQ(t.alpha[2], c.alpha2);
  }
}

TEST(ParticleSystems, InitOnceDestroyToNoneAndInitAgain) {
  EffectsWorld w;  // the UI controller made the systems
  // A copy, not a reference: the old handles are needed for comparison after the systems have been
  // destroyed and made again.
  const ParticlesFn first = w.fn();
  ASSERT_TRUE(w.ps().SystemExists(first.ui_ps));
  EXPECT_DOUBLE_EQ(w.ps().Depth(first.ui_ps), -1);
  EXPECT_DOUBLE_EQ(w.ps().Depth(first.app_ps0), 410);
  EXPECT_DOUBLE_EQ(w.ps().Depth(first.app_ps1), 390);
  // The interface system is left out of automatic drawing because the controller draws it itself,
  // into its own surface; the two game systems draw with the room.
  EXPECT_FALSE(w.ps().AutomaticDraw(first.ui_ps));
  EXPECT_TRUE(w.ps().AutomaticDraw(first.app_ps0));
  EXPECT_TRUE(w.ps().AutomaticDraw(first.app_ps1));

  kvl_particles_init();
  EXPECT_EQ(w.fn().ui_ps, first.ui_ps);
  EXPECT_EQ(w.fn().app_ps0, first.app_ps0);
  EXPECT_EQ(w.ps().Systems().size(), 3u) << "a second init makes nothing";

  w.world.EndGame();  // the controller destroys them
  EXPECT_EQ(w.fn().ui_ps, KVL_NONE);
  EXPECT_TRUE(w.ps().Systems().empty());
  // The handles are none between the end of the game and the next init, so a burst asked for in
  // that gap has to do nothing.
  kvlp_gold_burst();  // no system: nothing, no fault
  w.Run();            // the controller draws nothing

  kvl_particles_init();
  EXPECT_EQ(w.ps().Systems().size(), 3u);
  EXPECT_NE(w.fn().ui_ps, first.ui_ps);
  EXPECT_NE(w.fn().app_ps1, first.app_ps1);
}

TEST(ParticleSystems, TheControllerDrawsTheInterfaceParticlesIntoSurfaceTwo) {
  EffectsWorld w;
  // The burst is placed by the camera's view size, so the camera has to be stepped before anything
  // is emitted.
  w.Run(3);  // the camera's sizes
  kvlp_gold_burst(5);
  w.world.particles().Emit(w.fn().app_ps1, 100, 100, pt_handle(PT_BURST_LIME), 1);
  // Emptied so that the next frame alone is counted, in which each living particle gives one
  // piece.
  w.gfx->pieces.clear();
  w.Run();
  int coins = 0, bursts = 0;
  for (const DrawnPiece& p : w.gfx->pieces) {
    if (p.sprite == "s_pt_coin") {
      ++coins;
      EXPECT_EQ(p.target, ui_surface()[2]);
    }
    if (p.sprite == "s_pt_burst") {
      ++bursts;
      EXPECT_EQ(p.target, w.world.graphics().app_surface())
          << "the game systems draw with the room";
    }
  }
  EXPECT_EQ(coins, 5);
  EXPECT_EQ(bursts, 1);
}

TEST(ParticleTable, DeathsAndStillSparklesPlayOutAsTheTableSays) {
  EffectsWorld w;
  const int sys = w.fn().ui_ps;
  struct Case {
    int index, dies_into, spawn_frames;
    double spawn_alpha_last;
  };
  const Case cases[] = {{PT_GOLD_COIN, PT_GOLD_COIN_SPARK, 8, 0.2},
                        {PT_CELEBRATION_BLUE, PT_CELEBRATION_POP, 12, 1},
                        {PT_CELEBRATION2_PINK, PT_CELEBRATION2_POP, 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    w.ps().Clear(sys);
    w.ps().Emit(sys, 200, 100, pt_handle(c.index), 1);
    // A type's life is a range, 80 to 120 for the gold coin, so the length drawn for this particle
    // is read back. It is still present after that many steps and is replaced on the step after.
    const int life = w.ps().Living(sys)->front().life;
    w.Run(life);
    EXPECT_EQ(w.CountOf(sys, c.index), 1);
    w.Run();
    EXPECT_EQ(w.CountOf(sys, c.index), 0);
    ASSERT_EQ(w.CountOf(sys, c.dies_into), 1);
    const double y0 = w.ps().Living(sys)->front().y;
    // The spark is born on the step that ends the coin, and that frame counts as the first of its
    // 8. Seven more steps still show it and the next one leaves the system empty.
    w.Run(c.spawn_frames - 1);
    ASSERT_EQ(w.CountOf(sys, c.dies_into), 1) << "still there in its last frame";
    if (c.index == PT_GOLD_COIN) {
      EXPECT_GT(w.ps().Living(sys)->front().y, y0) << "the spark falls";
    }
    w.Run();
    EXPECT_EQ(w.ps().Count(sys), 0);
  }
  // A sparkle stays where it was made for its 30 frames.
  w.ps().Emit(sys, 40, 50, pt_handle(PT_SPARKLE), 1);
  // The sparkle was emitted between steps, so its count starts with the next one: present after 30
  // steps, gone after 31.
  w.Run(30);
  ASSERT_EQ(w.ps().Count(sys), 1);
  EXPECT_DOUBLE_EQ(w.ps().Living(sys)->front().x, 40);
  EXPECT_DOUBLE_EQ(w.ps().Living(sys)->front().y, 50);
  w.Run();
  EXPECT_EQ(w.ps().Count(sys), 0);
}

TEST(ParticleBursts, ConfettiAndGoldLandWhereTheViewSaysAndKeepNoEmitter) {
  struct Case {
    int view_w, view_h;
  };
  const Case cases[] = {{552, 414}, {750, 414}, {1000, 414}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view_w);
    EffectsWorld w;
    // The size is set directly and no step follows in this case, so the positions read below are
    // those at birth, before any movement.
    w.cam->current_width = c.view_w;
    w.cam->current_height = c.view_h;
    const int sys = w.fn().ui_ps;
    kvlp_confetti_burst();
    // Seven colours of 15 pieces each.
    ASSERT_EQ(w.ps().Count(sys), 105);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(w.CountOf(sys, PT_CONFETTI + k), 15);
    for (const eng::Particle& p : *w.ps().Living(sys)) {
      // For a view 552 wide the middle is 276, so the pieces spread from 126 to 426, whatever the
      // view's height.
      EXPECT_GE(p.x, c.view_w / 2.0 - 150);
      EXPECT_LE(p.x, c.view_w / 2.0 + 150);
      EXPECT_GE(p.y, -60);
      EXPECT_LE(p.y, 0) << "starts above the visible area";
    }
    w.ps().Clear(sys);
    kvlp_gold_burst();
    ASSERT_EQ(w.CountOf(sys, PT_GOLD_COIN), 50);
    for (const eng::Particle& p : *w.ps().Living(sys)) {
      EXPECT_NEAR(p.x, c.view_w / 2.0, 10);
      EXPECT_NEAR(p.y, c.view_h / 2.0, 10);
    }
    kvlp_gold_burst(0);
    // A count of zero adds nothing to the 50 already there, and none of the three bursts leaves an
    // emitter behind in the system.
    EXPECT_EQ(w.ps().Count(sys), 50);
    EXPECT_EQ(w.ps().EmitterCount(sys), 0);
  }
}

}  // namespace
