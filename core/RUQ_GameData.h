// The game's saved record: the base fields of kvl_gamedata, then the game's
// own, each described once in the table of RUQ_GameData.cpp (default, merge
// rule, size). Calendar times are seconds since 2020-01-01 local time; none is -4.
#pragma once

#include <span>

#include "core/kvl_gamedata.h"
#include "engine/value.h"

// Sizes of the record's fixed arrays.
inline constexpr int kHiscoreSlots = 4;  // best score per team size, index = players - 1
inline constexpr int kGiftTypes = 14;
inline constexpr int kItemCount = 5;  // boosters
inline constexpr int kCoverSlots = 24;
inline constexpr int kAchievementCount = 11;

// The game's own fields, in declaration order after the base's six. Read them
// with rec.Get("coins"), change them with rec.Set(...), then kvl_gamedata_save().
std::span<const kvl_field> RUQ_GameData_fields();
eng::Value RUQ_GameData(double play_time);
