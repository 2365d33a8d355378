#include "core/init.h"

#include "core/rooms.h"
#include "engine/world.h"

RuqGlobals& ruq_globals() {
  return eng::World::Current().Get<RuqGlobals>();
}

void init() {
  ruq_globals() = RuqGlobals{};
}

bool is_room_menu_room(int room) {
  return room != Game && room != Kavel && room != Init && room != Overlays;
}

bool is_room_lobby_room(int room) {
  return is_room_menu_room(room) && room != Privacy && room != Setting_ads;
}
