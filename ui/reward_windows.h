// The shared reward windows: "Gift_open" (a gift box to open), "Gold" (coins
// to collect), "ItemGet" (boosters got) and "ItemUpgrade" (a booster a level
// up). Each carries a close button that pays what the window holds before it
// leaves, and particles that run while it shows.
#pragma once

#include "engine/world.h"

inline constexpr const char* kGiftWindow = "Gift_open";
inline constexpr const char* kGoldWindow = "Gold";
inline constexpr const char* kItemGetWindow = "ItemGet";
inline constexpr const char* kItemUpgradeWindow = "ItemUpgrade";

// Widgets of the windows besides those the openers fill (ui_names.h).
inline constexpr const char* kGiftBox = "gift_box";
inline constexpr const char* kGiftOpenButton = "gift_open_button";
inline constexpr const char* kGiftClose = "gift_close";
inline constexpr const char* kGoldAmount = "gold_amount";
inline constexpr const char* kGoldIcon = "gold_icon";
inline constexpr const char* kGoldCollect = "gold_collect";
inline constexpr const char* kGoldClose = "gold_close";
inline constexpr const char* kItemGetX = "itemget_x";
inline constexpr const char* kItemGetClose = "itemget_close";
inline constexpr const char* kItemUpgradeTitle = "itemupgrade_title";
inline constexpr const char* kItemUpgradeOk = "itemupgrade_ok";
inline constexpr const char* kItemUpgradeClose = "itemupgrade_close";

// The gift window's open action: the gold window with the gift's amount.
void gift_window_open();
// The upgrade window's OK: the lobby for a booster now unlimited, else the
// item window with the count granted.
void itemupgrade_window_ok();

void place_window_gift(eng::World& w);
void place_window_gold(eng::World& w);
void place_window_itemget(eng::World& w);
void place_window_itemupgrade(eng::World& w);
