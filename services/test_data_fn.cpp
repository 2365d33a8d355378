/*
 * Holds the fixed gift and mission tables and works out what a wave pays. The tables are function
 * statics, so the references handed out stay valid while the program runs. get_wave_special_item
 * alone changes state, through the caller's counters, which carry its result over to the next
 * wave.
 */
#include "services/test_data_fn.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "objects/oCollectible.h"

const GiftTable& gift_table(bool live) {
  // The cap window of every type is the free gift box's interval.
  static const GiftTable kLive = {{180, 20, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {1, 2, 4, 10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  180};
  static const GiftTable kTest = {
      {2, 0.1, 0.2, 0.05, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2, 0.2, 0.2, 0.2, 0.2},
      {1, 2, 3, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      2};
  return live ? kLive : kTest;
}

const std::vector<MissionRow>& mission_table(bool live) {
  // kHammers and kGold are both 0 but belong to different columns, the mission's kind and the
  // reward's. A reward of 1, 3 is thus three of booster 0.
  constexpr int kHammers = 0, kClocks = 1, kBooster = 3, kGold = 0;
  // kind, booster, goal, reward kind (0 gold, else booster + 1), amount
  // clang-format off
  static const std::vector<MissionRow> kTable = {
      {kHammers, -4, 10, kGold, 400},  // 0
      {kClocks,  -4, 10, kGold, 400},
      {kBooster,  1,  3, kGold, 600},
      {kBooster,  4,  3, kGold, 600},
      {kClocks,  -4, 10, 1,     3},
      {kBooster,  0,  3, kGold, 600},  // 5
      {kHammers, -4, 10, 2,     3},
      {kClocks,  -4, 10, kGold, 400},
      {kBooster,  1,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
      {kClocks,  -4, 10, 5,     3},    // 10
      {kBooster,  4,  3, kGold, 600},
      {kBooster,  3,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
      {kClocks,  -4, 10, kGold, 400},
      {kHammers, -4, 10, kGold, 400},  // 15
      {kBooster,  2,  3, kGold, 600},
      {kClocks,  -4, 10, 2,     3},
      {kBooster,  1,  3, kGold, 600},
      {kHammers, -4, 10, kGold, 400},
  };
  // clang-format on
  return kTable;
}

const eng::TypeInfo* get_wave_special_item(double wave, WaveItemCounters c, eng::Random& rng) {
  const eng::TypeInfo* key = &oCollectible_BossKey::StaticType();
  const eng::TypeInfo* clear = &oCollectible_WaveClear::StaticType();
  // Taken before the count goes up: at 5 one more key is allowed, which makes it 6, and from then
  // on none.
  const bool keys_allowed = !c.boss_spawned || *c.boss_spawned <= 5;
  const int waves_no_item = c.waves_no_item ? *c.waves_no_item : 0;
  const int games_no_boss = c.games_no_boss ? *c.games_no_boss : 0;
  const eng::TypeInfo* item = nullptr;
  // The lower bound keeps out wave 0, which also divides by 4; waves 4, 8 and 12 pass.
  if (wave >= 4 && std::fmod(wave, 4) == 0) {
    if (games_no_boss >= 2) {
      item = key;
    } else if (waves_no_item >= 2) {
      // No null among these, so a pickup is certain here; the draw below can come up empty.
      const eng::TypeInfo* choice[] = {key, clear, clear};
      item = choice[rng.Index(3)];
    } else {
      const eng::TypeInfo* choice[] = {key, clear, nullptr};
      item = choice[rng.Index(3)];
    }
  }
  // Counts on waves that cannot bring an item too: called for waves 1, 2 and 3 from 0, it stands
  // at 3 on wave 4.
  if (c.waves_no_item) *c.waves_no_item = item ? 0 : waves_no_item + 1;
  if (item == key && !keys_allowed) {
    // A key over the limit becomes a wave clear, and the key counters stay as they are.
    item = clear;
  } else if (item == key) {
    if (c.boss_spawned) ++*c.boss_spawned;
    if (c.games_no_boss) *c.games_no_boss = 0;
  }
  return item;
}

double get_wave_coins_base(double wave) {
  // Wave 3 gives 5 and wave 20 gives 12.
  return std::clamp(wave, 5.0, 12.0);
}

double get_wave_coins_extra(double count, bool boss) {
  return boss ? 10 : count;
}
