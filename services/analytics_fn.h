// The analytics events the game sends. Each builder begins its event, adds
// its parameters in a fixed order and ends it; names and kinds are what the
// reports are built on, so they never change.
#pragma once

#include <functional>
#include <string>
#include <vector>

void ga_level_start(const std::string& level_name);
void ga_level_end(const std::string& level_name, bool success);
void ga_level_up(const std::string& character, double level);
void ga_post_score(double score, double players);
void ga_earn_coins(double value, const std::string& source);
void ga_spend_coins(double value, const std::string& item_name);
// The items taken into a game, in the order taken. Call it before the saved
// counts are lowered: an item held without limit then is reported "unlimited".
void ga_select_item(const std::vector<int>& items);
void ga_set_ad_msg(const std::string& name);
void ga_clear_ad_msg();

// Where the local player's level of an item in the game comes from. The game
// controller registers it; until then the saved level (get_item_lvl) stands in.
struct AnalyticsLinks {
  std::function<int(int item)> player_item_level;
};
