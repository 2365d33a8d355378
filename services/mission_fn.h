// Read-only views of the one mission manager for the feed and the reward.
// Each gives its fallback while there is no manager.
#pragma once

#include <string_view>

#include "engine/value.h"

// The current mission's icon (whatever id is passed): hammers, clocks,
// dashes, or the booster's icon at size 1 and its level; -4 otherwise.
int get_mission_sprite(int id);
// [progress, goal] of the current mission; [0, 0] without a manager.
eng::Value get_mission_progress(int id);
// [reward kind, amount] of table row id; [0, 0] for no row.
eng::Value get_mission_reward(int id);
// The booster of a running booster mission, else -4.
int get_mission_item_idx();
int get_current_mission_index();
bool is_mission_complete(int id);
// "msg_task_t" for 0, "msg_itemtask_t" for 1, nothing otherwise.
std::string_view get_mission_textkey(int kind);
