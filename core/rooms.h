// The game's rooms (screens) and their fixed numbers; the number travels in
// the start-game operation, so `Game` must stay 2.
#pragma once

#include <vector>

#include "engine/world.h"

enum RoomNumber {
  Init = 0,
  Kavel = 1,
  Game = 2,
  Privacy = 3,
  Cover = 4,
  Lobby = 5,
  Character = 6,
  Setting = 7,
  Setting_ads = 8,
  Coop_start = 9,
  Coop_join = 10,
  Coop_wait = 11,
  Coop_qrcode = 12,
  Overlays = 13,
};

// The room list with its layers; rooms are filled by the screens that own them.
std::vector<eng::RoomDef> MakeRoomList();
