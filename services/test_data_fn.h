// The feed's and the missions' tables: the live ones the game uses and the
// quick ones for trying the feed by hand. The managers fill themselves from
// these (set_gift_intervals, set_missions).
#pragma once

#include <array>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/helper_fn.h"

// Per gift type: minutes from a claim until it is offered again, claims per
// cap window, and the window's length in minutes.
struct GiftTable {
  std::array<double, kGiftTypes> intervals;
  std::array<int, kGiftTypes> caps;
  double cap_interval;
};
const GiftTable& gift_table(bool live);

// One mission: the game event id it counts (and for booster missions the
// booster), the count needed, and the reward: kind 0 gold, k >= 1 booster
// k - 1 (a negative amount is an upgrade).
struct MissionRow {
  int kind = KVL_NONE;
  int item = KVL_NONE;
  int goal = 0;
  int reward_kind = 0;
  int reward_amount = 0;
  bool operator==(const MissionRow&) const = default;
};
// Both tables are the same.
const std::vector<MissionRow>& mission_table(bool live);

// --- What a wave pays. The counters live with the game (the scoreboard's
// boss keys of this game) and the session (waves since a special pickup,
// games in a row without a boss key); a missing one counts as 0 and is
// left alone.
namespace eng {
class Random;
struct TypeInfo;
}  // namespace eng
struct WaveItemCounters {
  int* boss_spawned = nullptr;
  int* waves_no_item = nullptr;
  int* games_no_boss = nullptr;
};
// The special pickup of wave `wave` (the boss key or the wave clear), or null
// for none; only every fourth wave can bring one. Updates the counters.
const eng::TypeInfo* get_wave_special_item(double wave, WaveItemCounters counters,
                                           eng::Random& rng);
// Coins spilled where a wave ends: the wave index held to 5..12.
double get_wave_coins_base(double wave);
// Coins a cleared wave pays: 10 for a boss wave, else the count.
double get_wave_coins_extra(double count, bool boss = false);
