// The game's rooms (screens) with their fixed numbers and layers. The number
// travels in the start-game operation and in the game controller's fade, so
// every device must agree on it: `Game` stays 2.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/world.h"

enum RoomNumber {
  Coop_notice = 0,
  Coop_start = 1,
  Game = 2,
  Coop_qrcode = 3,
  Coop_wait = 4,
  Setting_lang = 5,
  Lobby = 6,
  Coop_invite = 7,
  Setting_ads = 8,
  Init = 9,    // start-up
  Kavel = 10,  // splash
  Setting = 11,
  Cover = 12,  // title
  Character = 13,
  Credit = 14,
  Coop_join = 15,
  Overlays = 16,  // the shared windows
  // 17 is never entered, so it has no room.
  Privacy = 18,
};

// The first rooms of a run, in the order the game walks them at start-up.
inline constexpr std::array<int, 3> kRunOrder = {Init, Overlays, Kavel};

// The room after `room` in the run order; KVL_NONE after the last one and
// for a room outside it.
int room_next(int room);

// Whether the number is one of the game's rooms (the desktop build's demo
// scenes are not).
bool room_is_listed(int room);

// The shared windows: the layers of `Overlays` besides its page.
const std::vector<std::string>& room_shared_windows();

// Every room with its layers; the screens that own them fill them in.
std::vector<eng::RoomDef> MakeRoomList();
