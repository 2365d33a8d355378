// The shared question, message and help windows: "Win_yn" (a question with
// yes and no), "Win_msg" (a message with one button) and "Win_wifi" (why
// friends may not be found). Their buttons act by their own click handlers;
// the openers of the first two hand them the actions.
#pragma once

#include "engine/world.h"

inline constexpr const char* kWinYn = "Win_yn";
inline constexpr const char* kWinMsg = "Win_msg";
inline constexpr const char* kWinWifi = "Win_wifi";

// The help window's widgets.
inline constexpr const char* kWinWifiTitle = "win_wifi_title";
inline constexpr const char* kWinWifiBody = "win_wifi_body";
inline constexpr const char* kWinWifiClose = "win_wifi_close";

// The question: yes runs what the opener gave, no goes back until an opener
// gives it another action.
void place_window_yn(eng::World& w);
// The message: its one button goes back until an opener gives it an action.
void place_window_msg(eng::World& w);
void place_window_wifi(eng::World& w);
