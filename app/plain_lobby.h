// The desktop build's plain lobby, until the real screens come: the least
// drawing of the team slots (each picture in its player colour, its state,
// the own slot marked), the hosts discovery found (a click joins), the join
// window (tick, cross), messages (OK) and a start button. It stands in rooms
// Lobby, Coop_wait, Coop_qrcode and Coop_join; the game itself is room Game.
//
// Test drivers run the same code as a tap: accepting each join request as
// its window shows, and the lobby's start action once the team has N slots.
#pragma once

#include <vector>

#include "engine/world.h"

struct LobbyDrivers {
  bool accept_joins = false;
  int start_with = 0;  // 0: never
  bool started = false;
};

// Gives the four rooms their plain lobby and the windows it opens.
void MakePlainLobbyRooms(std::vector<eng::RoomDef>& rooms);
