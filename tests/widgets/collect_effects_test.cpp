#include <gtest/gtest.h>

#include "core/art.h"
#include "support/effects_world.h"
#include "ui/ui_element_fn.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oPartEmitter.h"
#include "widgets/oWaveClearExplosionVFX.h"

namespace {

// Frames from creation until the instance is gone (the frame it went in).
int FramesToEnd(EffectsWorld& w, eng::InstanceId id, int limit = 2000) {
  for (int k = 0; k < limit; ++k) {
    w.Run();
    if (!w.world.Exists(id)) return k;
  }
  return -1;
}

TEST(CollectEffects, EndTestsHoldOncePerPassAtAnySpriteSpeed) {
  struct Case {
    const char* effect;
    double speed;  // multiple of the sprite's own speed
    int end_frame;
  };
  // The box opens in 6 frames at 0.2 frames per game frame and ends beyond
  // 5.5; the explosion has 8 frames at 0.25 and ends beyond 7. The fast rows
  // step past the last frame, where a wrapping index would never meet the test.
  const Case cases[] = {
      {"oBossKeyVFX", 1, 28},
      {"oBossKeyVFX", 2.5, 12},
      {"oBossKeyVFX", 6.5, 5},
      {"oBossKeyVFX", 7, 4},
      {"oBossKeyVFX", 35, 1},
      {"oWaveClearExplosionVFX", 1, 29},
      {"oWaveClearExplosionVFX", 3, 10},
      {"oWaveClearExplosionVFX", 3.6, 8},
      {"oWaveClearExplosionVFX", 7.6, 4},
      {"oWaveClearExplosionVFX", 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " x" + std::to_string(c.speed));
    EffectsWorld w;
    eng::Instance* fx = w.world.Create(*eng::TypeRegistry::Find(c.effect), 300, 200, 5);
    fx->image_speed = c.speed;
    EXPECT_EQ(fx->depth, -100);
    EXPECT_EQ(FramesToEnd(w, fx->id()), c.end_frame);
    EXPECT_EQ(w.world.Count(oPartEmitter::StaticType()), 0) << "its emitter goes with it";
  }
}

TEST(CollectEffects, BossKeySparksRiseUntilTheBoxHasOpened) {
  struct Case {
    double speed;
    int sparks;
  };
  // At its own speed the box is open in 28 frames: bursts at 0, 5 ... 25. A
  // slow box lets the emitter run its 60 frames: 13 bursts.
  const Case cases[] = {{1, 6}, {2.5, 3}, {0.1, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    EffectsWorld w;
    auto* fx = w.world.Create<oBossKeyVFX>(300, 200);
    fx->image_speed = c.speed;
    auto* e = w.world.Find<oPartEmitter>(fx->part_obj);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->_part_sys, w.fn().app_ps0);
    EXPECT_EQ(e->x, 300);
    EXPECT_EQ(e->depth, -100);
    int sparks = 0;
    for (int k = 0; k < 400; ++k) {
      const int before = w.CountOf(w.fn().app_ps0, PT_COLLECT_RISE);
      w.Run();
      sparks += std::max(0, w.CountOf(w.fn().app_ps0, PT_COLLECT_RISE) - before);
    }
    EXPECT_EQ(sparks, c.sparks);
  }
}

TEST(CollectEffects, WaveClearGivesFortyUnlessItEndsBeforeTheSecondBurst) {
  struct Case {
    double speed;
    int particles;
  };
  const Case cases[] = {{1, 40}, {0.2, 40}, {3.6, 40}, {20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    EffectsWorld w;
    auto* fx = w.world.Create<oWaveClearExplosionVFX>(300, 200);
    fx->image_speed = c.speed;
    const eng::InstanceId id = fx->id();
    int made = 0;
    for (int k = 0; k < 200 && w.world.Exists(id); ++k) {
      const int before = w.CountOf(w.fn().app_ps1, PT_WAVE_CLEAR);
      w.Run();
      made += std::max(0, w.CountOf(w.fn().app_ps1, PT_WAVE_CLEAR) - before);
    }
    EXPECT_EQ(made, c.particles);
  }
}

TEST(CollectEffects, BossKeyDrawsTheBoxWhileItOpensAndTheKeyAlways) {
  EffectsWorld w;
  auto* fx = w.world.Create<oBossKeyVFX>(300, 200);
  fx->image_speed = 2.5;                  // 0.5 frames per game frame
  std::vector<std::pair<int, int>> seen;  // (box frame or -1, key drawn)
  const eng::InstanceId id = fx->id();
  while (w.world.Exists(id)) {
    w.gfx->pieces.clear();
    w.Run();
    int box = -1, key = 0;
    for (const DrawnPiece& p : w.gfx->pieces) {
      if (p.sprite == "s_box_open") box = p.frame;
      key += p.sprite == "s_boss_key";
    }
    if (w.world.Exists(id)) seen.push_back({box, key});
  }
  // Drawn after each step: 0.5, 1 ... 6; at 6 the box has opened.
  ASSERT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.front(), std::make_pair(0, 1));
  EXPECT_EQ(seen[10], std::make_pair(5, 1));
  EXPECT_EQ(seen.back(), std::make_pair(-1, 1));
}

TEST(CollectEffects, TheLargeBossKeyPlaysOnceAtTheViewCentreInSurfaceZero) {
  EffectsWorld w;
  w.Run(3);
  auto* fx = w.world.Create<oBossKeyVFX_L>(10, 10);
  EXPECT_EQ(fx->x, w.cam->current_width / 2);
  EXPECT_EQ(fx->y, w.cam->current_height / 2);
  w.gfx->pieces.clear();
  w.Run();
  ASSERT_FALSE(w.gfx->pieces.empty());
  EXPECT_EQ(w.gfx->pieces[0].sprite, "s_boss_key_l");
  EXPECT_EQ(w.gfx->pieces[0].xscale, 5);
  EXPECT_EQ(w.gfx->pieces[0].target, ui_surface()[0]);
  // 8 frames at 0.2: beyond 7.5 after 38 steps.
  EXPECT_EQ(FramesToEnd(w, fx->id()), 37);
}

}  // namespace
