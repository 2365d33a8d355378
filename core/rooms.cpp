#include "core/rooms.h"

#include "core/helper_fn.h"

std::vector<eng::RoomDef> MakeRoomList() {
  const char* names[] = {"Init",      "Kavel",     "Game",        "Privacy",     "Cover",
                         "Lobby",     "Character", "Setting",     "Setting_ads", "Coop_start",
                         "Coop_join", "Coop_wait", "Coop_qrcode", "Overlays"};
  std::vector<eng::RoomDef> rooms;
  int number = 0;
  for (const char* name : names) {
    eng::RoomDef r;
    r.number = number++;
    r.name = name;
    r.width = PLAY_FIELD_WIDTH;
    r.height = PLAY_FIELD_HEIGHT;
    r.layers = {{"Instances", 0}};
    rooms.push_back(std::move(r));
  }
  return rooms;
}
