// Boosters: their saved level, count and selected flag, the repair that keeps
// those three consistent, their effect values, texts and icons. No state of
// its own; everything is in the saved record, and nothing here writes the
// file (callers save).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/value.h"

inline constexpr int ITEM_WAVE_COINS = 0;     // extra coins when this player ends a wave
inline constexpr int ITEM_DASH_COUNT = 1;     // number of dashes
inline constexpr int ITEM_RESPAWN_TIME = 2;   // respawn time in ms
inline constexpr int ITEM_DASH_COOLDOWN = 3;  // dash cooldown in seconds
inline constexpr int ITEM_DASH_TIME = 4;      // dash duration in ms
inline constexpr int ITEM_UNLIMITED = 1000;   // the count of an unlimited booster

// Level 1-3, or -4 for an id outside 0-4.
int get_item_lvl(int id);
// Stores the level held to 1-3; level 3 also makes the booster unlimited.
bool set_item_lvl(int id, double level);
// The count after the repair (1000 = unlimited), or -4.
double get_item_num(int id);
// Stores n held to 0-999 (1000 and above become 999); 0 also deselects.
bool set_item_num(int id, double n);
bool set_item_unlimited_num(int id, bool on);
bool get_item_is_unlimited_num(int id);
// 1 or 0 after the repair, or -4 for an id outside 0-4.
int get_item_is_selected(int id);
bool set_item_is_selected(int id, bool flag);
// [id, level, ...] of the selected boosters with a count or unlimited, in id
// order; deletes the UI cookie "i_idx".
eng::Value get_items_to_game_room();
// The effect value at a level index held into the booster's row (index 0:
// without the booster); nothing for an id outside 0-4.
std::optional<double> get_item_lvl_value(int id, int level_index);
// The icon "s_icon_item_" + (id + 1) + size suffix + level suffix, or -4.
int get_item_sprite(int id, int size, int level);
// Localised name and description (with the gain in "{0}"), or -4.
eng::Value get_item_name_text(int id);
eng::Value get_item_descr_text(int id);
// The repair run before every read of count, unlimited or selected.
void mergeItemData(int id);

struct ItemPartColors {
  std::array<std::uint32_t, 3> star;
  std::array<std::uint32_t, 3> sparks;
};
ItemPartColors get_item_part_colors(int id);
// Recolours the booster tile's sparkle particle types for the booster.
void set_item_part_color(int id);
// The item HUD's effect for a booster; nothing while there is no HUD.
void DoItemUIEffect(int id);
