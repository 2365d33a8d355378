/*
 * Destroys hazards that name an explosion effect, then checks which particle list the effect
 * received and how many particles it puts out. A list set on the hazard replaces the explosion's
 * own, and without one the explosion keeps its lime. Every case builds a new world, so First can
 * only find the effect of that case.
 */
#include <gtest/gtest.h>

#include "hostiles/oObstacle.h"
#include "hostiles/oWarnedCircle.h"
#include "objects/oEnemyExplosionVFX.h"
#include "support/effects_world.h"

namespace {

TEST(HazardExplosion, TheBodyHandsItsListOnlyToAnEmitter) {
  struct Case {
    const char* name;
    const eng::TypeInfo* effect;
    std::optional<std::vector<int>> pts;
    std::vector<int> expected;  // the explosion's list
  };
  const Case cases[] = {
      {"its own list",
       &oEnemyExplosionVFX::StaticType(),
       std::vector<int>{PT_BURST_PINK, PT_BURST_GREY},
       {PT_BURST_PINK, PT_BURST_GREY}},
      {"no list: the explosion's lime",
       &oEnemyExplosionVFX::StaticType(),
       std::nullopt,
       {PT_BURST_LIME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsWorld w;
    auto* h = w.world.Create<oObstacle>(300, 200, 4);
    h->vfx_object_idx = c.effect;
    h->vfx_pts = c.pts;
    w.world.Destroy(h);
    const oEnemyExplosionVFX* fx = w.world.First<oEnemyExplosionVFX>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->_pts, c.expected);
    w.Run(7);
    // The total is 40 for a list of two types and for a single one, so the list's length must not
    // change it.
    EXPECT_EQ(w.ps().Count(w.fn().app_ps1), 40);
  }
  // A warned circle explodes in lime through the emitter.
  EffectsWorld w;
  auto* body = w.world.Create<oWarnedCircle>(100, 100);
  w.world.Destroy(body);
  ASSERT_NE(w.world.First<oEnemyExplosionVFX>(), nullptr);
  EXPECT_EQ(w.world.First<oEnemyExplosionVFX>()->_pts, std::vector<int>{PT_BURST_LIME});
}

}  // namespace
