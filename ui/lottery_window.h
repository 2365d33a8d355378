// Two shared windows of the window room: the lottery machine "Lottery" and
// the drawn character's window "Character_new". The machine's start buttons
// act through the window's handling, which starts the draw controller; the
// character window's use and OK buttons go on to the lobby, OK after a
// duplicate by way of its coins.
#pragma once

#include "engine/world.h"

inline constexpr const char* kLotteryWindow = "Lottery";
inline constexpr const char* kCharacterNewWindow = "Character_new";
inline constexpr const char* kLotterySpotlight = "lottery_spotlight";

// The character window's OK and its duplicate offers.
inline constexpr const char* kCharacterNewOkButton = "character_new_ok_button";
inline constexpr const char* kCharacterNewToGold = "character_new_to_gold";
inline constexpr const char* kCharacterNewRepeat = "character_new_repeat";

void place_window_lottery(eng::World& w);
void place_window_new_character(eng::World& w);
