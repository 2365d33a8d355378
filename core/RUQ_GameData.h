// The game's saved record: the base fields of kvl_gamedata, then the game's own.
// Calendar times are seconds since 2020-01-01 local time; none is -4.
#pragma once

#include "engine/value.h"

// Sizes of the record's fixed arrays.
inline constexpr int kHiscoreSlots = 4;  // best score per team size, index = players - 1
inline constexpr int kGiftTypes = 14;
inline constexpr int kItemCount = 5;  // boosters
inline constexpr int kCoverSlots = 24;
inline constexpr int kAchievementCount = 11;

// Fields: time_played, music_on, sound_on, lang_idx, analytics, version,
// time_install, games_entered, games_played, coins, hiscore, char_id,
// char_unlocked, mission, mission_ts, mission_count, gifts, gift_caps,
// gift_counts, item_level, item_count, item_selected, cover_data,
// achievement_steps. Read them with rec.Get("coins"), change them with
// rec.Set(...), then kvl_gamedata_save().
eng::Value RUQ_GameData(double play_time);
