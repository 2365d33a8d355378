// The host's join-request window "May_I_Join_U", one of the shared windows:
// the asking player's character and the accept and refuse buttons. Accept
// takes the player in when the game controller can; any other click, and
// any key, refuses; a tap on nothing leaves the window as it is.
#pragma once

#include "engine/world.h"

inline constexpr const char* kJoinWindow = "May_I_Join_U";
inline constexpr const char* kJoinAccept = "join_accept";
inline constexpr const char* kJoinRefuse = "join_refuse";

void place_window_join(eng::World& w);
