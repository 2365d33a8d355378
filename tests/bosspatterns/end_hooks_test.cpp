// The phases' end hooks on the real bosses: which small hazards a phase
// takes with it when a hit ends it, and which it leaves.
#include <gtest/gtest.h>

#include <string>

#include "boss_field.h"
#include "bosspatterns/boss_queues.h"
#include "bosspatterns/oBossMove_C.h"
#include "bosspatterns/oBossMove_W.h"
#include "hostiles/oCloud_XL.h"
#include "hostiles/oWind_XL.h"
#include "hostiles/regular_enemies.h"

namespace {

struct EndHooks : BossField {
  oEnemy* Real(const eng::TypeInfo& kind, double x, double y) {
    return static_cast<oEnemy*>(g.world.CreateOnLayer(kind, x, y, "Instances"));
  }
};

// Each case lets a phase run until its small hazards are out, hits the boss and then looks whether
// hazards of that type remain. The hit either ends the phase or defeats the boss.
TEST_F(EndHooks, WhatAHitLeavesOfAPhasesSmallHazards) {
  struct Case {
    const char* name;
    const eng::TypeInfo& boss;
    const eng::TypeInfo& phase;
    // The repeating entry queued behind the phase, from the same boss's set of moves.
    const eng::TypeInfo& wait;
    double x, y;
    const eng::TypeInfo& hazard;
    double hit;    // game ms
    bool defeats;  // the third hit: no hook runs
    bool left;     // hazards still in play after the hit
  };
  const Case cases[] = {
      {"small clouds go with the cloud's phase", oCloud_XL::StaticType(),
       oBossMove_C_03_1::StaticType(), oBossMove_C_Stop::StaticType(), 450, 150,
       oCloud_s::StaticType(), 3000, false, false},
      {"and with its other phase", oCloud_XL::StaticType(), oBossMove_C_03_2::StaticType(),
       oBossMove_C_Stop::StaticType(), 450, 150, oCloud_s::StaticType(), 3000, false, false},
      {"the columns of small clouds outlive theirs", oCloud_XL::StaticType(),
       oBossMove_C_03_3::StaticType(), oBossMove_C_Stop::StaticType(), 450, 150,
       oCloud_s::StaticType(), 3000, false, true},
      {"small winds go with the wind's first phase", oWind_XL::StaticType(),
       oBossMove_W_02_2::StaticType(), oBossMove_W_Stop::StaticType(), 450, 220,
       oWind_s::StaticType(), 2000, false, false},
      {"the defeating hit leaves the arcs' small winds flying", oWind_XL::StaticType(),
       oBossMove_W_02_3::StaticType(), oBossMove_W_Stop::StaticType(), 450, 220,
       oWind_s::StaticType(), 5500, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A field of its own for each case, so that hazards left by one case cannot be counted in the
    // next.
    BossWorld f;
    auto* boss = static_cast<oEnemy*>(f.g.world.CreateOnLayer(c.boss, c.x, c.y, "Instances"));
    // With 3 health the single damage below leaves the boss alive, while the damage of 3 defeats
    // it.
    boss->SetHealth(3);
    boss->AddEnemyPattern(&c.phase, PATTERN_ONCE);
    boss->AddEnemyPattern(&c.wait, PATTERN_REPEAT);
    boss->AddEnemyPattern(&oBossMove_C_02_1::StaticType(), PATTERN_ONCE);
    f.RunUntil(c.hit);
    // Without this a case that expects nothing left would pass even if the phase had never put out
    // a hazard.
    ASSERT_GT(f.g.world.Count(c.hazard), 0);
    // Kept as an id because the defeating hit destroys the boss, after which the pointer must not
    // be used.
    const eng::InstanceId id = boss->id();
    if (c.defeats) {
      boss->DoHitAnimation(c.hit);
      boss->TryTakeDamage(3, 0);
      EXPECT_FALSE(f.g.world.Exists(id));
      f.RunUntil(c.hit + 100);
    } else {
      // The animation starts at the hit's time before the damage is dealt, the same order as in
      // the defeating branch.
      boss->DoHitAnimation(c.hit);
      boss->TryTakeDamage(1, 0);
      // Long enough for the hit to play out, which the check of enemy_hit_acting confirms; a hit
      // at 3000 is judged at 4100.
      f.RunUntil(c.hit + 1100);
      ASSERT_TRUE(f.g.world.Exists(id));
      EXPECT_FALSE(boss->enemy_hit_acting);
    }
    // Compares presence and not numbers, so a case does not depend on how many hazards are in play
    // at that moment.
    EXPECT_EQ(f.g.world.Count(c.hazard) > 0, c.left);
  }
}

}  // namespace
