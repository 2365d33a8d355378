// Boosters as far as the item windows need them: the saved level and the
// unlimited count, their icons and texts. Nothing here writes the file.
#pragma once

#include "engine/value.h"

inline constexpr int ITEM_UNLIMITED = 1000;  // the count of an unlimited booster

// Level 1-3, or -4 for an id outside 0-4.
int get_item_lvl(int id);
// Stores the level held to 1-3; level 3 also makes the booster unlimited
// and selected.
bool set_item_lvl(int id, double level);
bool get_item_is_unlimited_num(int id);
// The icon "s_icon_item_" + (id + 1) + size suffix + level suffix, or -4.
int get_item_sprite(int id, int size, int level);
// Localised name and description, or -4.
eng::Value get_item_name_text(int id);
eng::Value get_item_descr_text(int id);
