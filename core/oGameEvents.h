// The namespace of the game events that missions count. Each device raises
// them for its own player only: nothing here travels.
#pragma once

#include "engine/instance.h"

class oGameEvents : public eng::Instance {
  ENG_OBJECT(oGameEvents, eng::Instance)
};
inline constexpr int EV_GAME_HAMMER = 0;     // the local player collected a hammer
inline constexpr int EV_GAME_CLOCK = 1;      // the local player collected a clock
inline constexpr int EV_GAME_DASH = 2;       // the local player dashed
inline constexpr int EV_GAME_ITEM_USED = 3;  // a booster went into a game: "item_id"
