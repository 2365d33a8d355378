// What a wave is made of and what it pays: the pay table, the special pickup
// rule, the placement draws, the kinds and mutations, the enemy cap and the
// layouts' configs, and the boss waves' queues.
#include <gtest/gtest.h>

#include <set>

#include "engine/paths.h"
#include "flow/boss_waves.h"
#include "flow/oPathManager.h"
#include "flow/oScoreboard.h"
#include "flow/wave_layouts.h"
#include "flow/waves_fn.h"
#include "hostiles/oFireBall_XL.h"
#include "hostiles/regular_enemies.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "services/test_data_fn.h"
#include "support/play_world.h"

namespace {

// Gives each test a play world whose scoreboard it can write to. Tests set `_wave_index` directly
// and then call the spawning functions, so a rule for wave 20 is checked without playing up to it.
struct Rules : ::testing::Test {
  Rules() {
    w.Run(1);
    sb = w.scoreboard();
  }
  int Enemies() const { return w.world.Count(oEnemy::StaticType()); }
  // Empties the field between cases. The paths go with the enemies, so that the next layout starts
  // with none left over from the last one; the manager is looked up by id and skipped when there
  // is none.
  void ClearEnemies() {
    w.world.ForEach<oEnemy>([&](oEnemy* e) { w.world.Destroy(e); });
    if (auto* m = w.world.Find<oPathManager>(sb->_wave_path_manager)) m->ClearPaths();
  }
  PlayWorld w;
  oScoreboard* sb = nullptr;
};

TEST(WavePay, NormalWavesPayByHealthThreatAndWave) {
  struct Case {
    double health, threat, wave;
    WavePay pay;
  };
  // Rounding threat and wave down to a multiple of five fits these rows: 29 and 14 give 25 + 10 =
  // 35, 7 and 5 give 5 + 5 = 10. The other two amounts equal the health.
  const Case cases[] = {
      {4, 12, 10, {20, 4, 4}},  // 10 for the threat, 10 for the wave
      {1, 5, 4, {0, 1, 1}},     // threat 5 is not above 5; wave 4 below 5
      {3, 7, 5, {10, 3, 3}},
      {6, 29, 14, {35, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    EXPECT_EQ(oScoreboard::NormalWavePay(c.health, c.threat, c.wave), c.pay);
  }
  EXPECT_EQ(get_wave_coins_extra(4, true), 10);
}

TEST(WaveRewards, CoinsSpilledWhereAWaveEndsAreTheIndexHeldTo5To12) {
  // 0 and 2 are raised to 5, 20 is lowered to 12, and 7 passes through; 5 and 12 are the bounds
  // themselves.
  const double cases[][2] = {{0, 5}, {2, 5}, {5, 5}, {7, 7}, {12, 12}, {20, 12}};
  for (const auto& c : cases) EXPECT_EQ(get_wave_coins_base(c[0]), c[1]) << c[0];
}

TEST(WaveRewards, SpecialPickupsByWaveAndCounters) {
  const eng::TypeInfo* key = &oCollectible_BossKey::StaticType();
  const eng::TypeInfo* clear = &oCollectible_WaveClear::StaticType();
  struct Case {
    const char* name;
    double wave;
    int boss_spawned, waves_no_item, games_no_boss;
    std::set<const eng::TypeInfo*> possible;
    int waves_no_item_after;  // -1: by the draw
  };
  // A set without nullptr means that a pickup is certain. The third row has the same two games
  // without a key that force one in the second, yet six keys already spawned rule it out.
  const Case cases[] = {
      {"wave 4 of a first game", 4, 0, 3, 0, {key, clear}, 0},
      {"two games without a key", 4, 0, 0, 2, {key}, 0},
      {"the seventh key of a game", 8, 6, 0, 2, {clear}, 0},
      {"wave 7 gives nothing", 7, 0, 1, 0, {nullptr}, 2},
      {"wave 12 after one wave without", 12, 0, 1, 0, {key, clear, nullptr}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<const eng::TypeInfo*> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      eng::Random rng(seed);
      // The rule writes its counters through pointers, so every seed gets fresh copies; otherwise
      // one draw would shift the odds of the next.
      int spawned = c.boss_spawned, no_item = c.waves_no_item, no_boss = c.games_no_boss;
      const eng::TypeInfo* got = get_wave_special_item(c.wave, {&spawned, &no_item, &no_boss}, rng);
      seen.insert(got);
      EXPECT_EQ(no_item, c.waves_no_item_after >= 0 ? c.waves_no_item_after
                                                    : (got ? 0 : c.waves_no_item + 1));
      EXPECT_EQ(spawned, c.boss_spawned + (got == key ? 1 : 0));
      if (got == key) {
        EXPECT_EQ(no_boss, 0);
      }
    }
    // Equality checks both ways: no draw fell outside the set, and each allowed outcome came up at
    // least once in the 60 seeds.
    EXPECT_EQ(seen, c.possible);
  }
}

TEST_F(Rules, FreeValuesAreDrawnOnTheStepsOfTheRange) {
  const std::set<int> taken = {0, 45, 90};
  // 315 would also fit below 359 but is not an accepted result: the draw ends at 270.
  const std::set<int> all = {0, 45, 90, 135, 180, 225, 270};
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    w.world.random().Seed(seed);
    const int got = irandom_range_except(0, 359, &taken, 45);
    EXPECT_TRUE(all.count(got) && !taken.count(got)) << got;
    EXPECT_EQ(got % 45, 0);
    // A range of one value returns that value, even though 7 is no multiple of the step.
    EXPECT_EQ(irandom_range_except(7, 7, &taken, 45), 7);
    EXPECT_EQ(irandom_range_except(3, 3, nullptr), 3);
    // All seven taken: the first drawn comes back though taken.
    EXPECT_TRUE(all.count(irandom_range_except(0, 359, &all, 45)));
    // Only 3 is free, so the result is the same whatever the seed draws first.
    const std::set<int> most = {0, 1, 2, 4};
    EXPECT_EQ(irandom_range_except(0, 4, &most), 3);
  }
  // A draw of 45 with 0, 45 and 90 taken gives 135: find a seed that draws 45.
  bool probed = false;
  for (std::uint64_t seed = 1; seed < 200 && !probed; ++seed) {
    w.world.random().Seed(seed);
    const int first = irandom_range_except(0, 359, nullptr, 45);
    if (first != 45) continue;
    // Seeding again repeats the draw of 45, which is taken; the search then steps over 90, also
    // taken, and stops at 135.
    w.world.random().Seed(seed);
    EXPECT_EQ(irandom_range_except(0, 359, &taken, 45), 135);
    probed = true;
  }
  // Without this the test would pass unnoticed if no seed drew 45.
  EXPECT_TRUE(probed);
}

TEST_F(Rules, KindsStayTheMainOneEarlyAndSmallKindsMutateByTheWave) {
  const auto& kinds = get_base_enemy_types();
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(choose_enemy_type(kinds, 1, 0, k % 5), kinds[1]);
  }
  struct Case {
    double wave;
    bool never, always;
  };
  // MutateEnemy takes the wave from the scoreboard. Wave 6 lies between never and always, so its
  // count over 200 calls is held only to a wide band, 51 to 149.
  const Case cases[] = {{0, true, false}, {2, true, false}, {6, false, false}, {12, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    sb->_wave_index = c.wave;
    int mutated = 0;
    for (int k = 0; k < 200; ++k)
      mutated += MutateEnemy(&oCloud_s::StaticType()) != &oCloud_s::StaticType();
    if (c.never) {
      EXPECT_EQ(mutated, 0);
    }
    if (c.always) {
      EXPECT_EQ(mutated, 200);
    }
    if (!c.never && !c.always) {
      EXPECT_TRUE(mutated > 50 && mutated < 150) << mutated;
    }
    EXPECT_EQ(MutateEnemy(&oCloud_m::StaticType()), &oCloud_m::StaticType());
  }
}

TEST_F(Rules, AWavePlacesNoMoreEnemiesThanItsCap) {
  const KindChoice cloud{&oCloud_s::StaticType()};
  struct Case {
    double wave;
    int placed;
  };
  // The list below asks for four enemies, so a count of four at waves 7 and 20 shows only that the
  // cap is at least four there.
  const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {7, 4}, {20, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    sb->_wave_index = c.wave;
    ClearEnemies();
    w.Run(1);
    SpawnWave({32, 51, 46, 19}, {cloud}, {});
    EXPECT_EQ(Enemies(), c.placed);
  }
}

TEST_F(Rules, ConfigsNamingAnotherPathStartTheEnemyOnANodeOfThatPath) {
  // Wave 3 is the first in the cap test that lets two enemies stand, and both are needed here.
  sb->_wave_index = 3;
  const eng::PathDef* other = eng::PathRegistry::FindWithNodes(20);
  ASSERT_NE(other, nullptr);
  for (std::uint64_t seed = 1; seed < 20; ++seed) {
    ClearEnemies();
    w.Run(1);
    w.world.random().Seed(seed);
    // The first part of the last argument holds configs for single enemies, empty here; the second
    // applies to all of them, so both must report path 20.
    SpawnWave({26, 26}, {{&oCloud_s::StaticType()}}, {{}, {CFG_PATH_ABSOLUTE, 0, CFG_PATH, 20}});
    int n = 0;
    w.world.ForEach<oEnemy>([&](oEnemy* e) {
      ++n;
      EXPECT_EQ(e->GetBodyConfig(CFG_PATH, -1), 20);
      const double node = e->GetBodyConfig(CFG_PATH_NODE, -1);
      EXPECT_TRUE(node >= 0 && node < other->node_count()) << node;
    });
    // The checks inside the loop prove nothing if no enemy was placed, hence the count.
    EXPECT_EQ(n, 2);
  }
}

TEST_F(Rules, CircleEnemiesWishTheirAnglesAndTheStaticLayoutAlwaysMakesTwo) {
  sb->_wave_index = 9;
  SpawnWave(
      {31, 31, 31}, {{&oFireBall_s::StaticType()}},
      {{{CFG_ANGLE_FROM, 90, CFG_CLOCKWISE, 1}, {CFG_ANGLE_FROM, 210}, {CFG_ANGLE_FROM, 90}}, {}});
  std::multiset<double> angles;
  w.world.ForEach<oEnemy>([&](oEnemy* e) { angles.insert(e->GetBodyConfig(CFG_ANGLE_FROM, -1)); });
  EXPECT_EQ(angles.count(90), 1u);
  EXPECT_EQ(angles.count(210), 1u);  // not a multiple of 45, used when free
  EXPECT_EQ(angles.size(), 3u);
  ClearEnemies();
  // At wave 1 SpawnWave stops at one enemy, but this layout still makes two.
  sb->_wave_index = 1;
  static_p2_e2();
  EXPECT_EQ(Enemies(), 2);
}

TEST_F(Rules, WaveRandomRarelyRepeatsTheLastLayoutAndRemembersIt) {
  sb->_wave_index = 1;
  int repeats = 0;
  int prev = LastWaveLayout();
  for (int k = 0; k < 100; ++k) {
    ClearEnemies();
    WaveRandom();
    // The comparison has to come before prev is updated, or every round would count as a repeat.
    repeats += LastWaveLayout() == prev;
    prev = LastWaveLayout();
    EXPECT_GE(Enemies(), 1);
    EXPECT_LE(Enemies(), 2);
  }
  EXPECT_EQ(repeats, 0);
}

TEST_F(Rules, BossQueuesHoldThreePhasesAndTheirWaits) {
  struct Case {
    int kind, variant;
    int bosses;
    std::size_t entries;  // after the slide-in
  };
  // The entries divide over three phases: 6 is two each, 9 is three each. Kind 0 and variant 4
  // name no boss and must leave the field empty.
  const Case cases[] = {{1, 1, 1, 6}, {1, 3, 1, 6}, {2, 2, 1, 6}, {3, 1, 1, 9},
                        {3, 3, 1, 9}, {0, 1, 0, 0}, {2, 4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "," + std::to_string(c.variant));
    ClearEnemies();
    w.Run(1);
    LoadBossWave(c.kind, c.variant);
    ASSERT_EQ(Enemies(), c.bosses);
    if (!c.bosses) continue;
    const oEnemy* boss = w.world.First<oEnemy>();
    EXPECT_EQ(boss->_max_health, 3);
    // The extra one is the slide-in, queued in addition to the phases' entries.
    EXPECT_EQ(boss->enemy_pattern_list.size(), 1 + c.entries);
    if (c.kind == 3) {
      EXPECT_NE(w.world.First<oFireBall_XL>(), nullptr);
    }
  }
}

}  // namespace
