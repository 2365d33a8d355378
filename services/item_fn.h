// Boosters: their effect values, and the booster row's use effect. The saved
// levels, counts and selections come with the boosters themselves.
#pragma once

#include <optional>

inline constexpr int ITEM_WAVE_COINS = 0;     // extra coins when this player ends a wave
inline constexpr int ITEM_DASH_COUNT = 1;     // number of dashes
inline constexpr int ITEM_RESPAWN_TIME = 2;   // respawn time in ms
inline constexpr int ITEM_DASH_COOLDOWN = 3;  // dash cooldown in seconds
inline constexpr int ITEM_DASH_TIME = 4;      // dash duration in ms

// The effect value at a level index held into the booster's row (index 0:
// without the booster); nothing for an id outside 0-4.
std::optional<double> get_item_lvl_value(int id, int level_index);
// The item HUD's effect for a booster; nothing while there is no HUD.
void DoItemUIEffect(int id);
