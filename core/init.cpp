#include "core/init.h"

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"

RuqGlobals& ruq_globals() {
  return eng::World::Current().Get<RuqGlobals>();
}

void init_globals() {
  ruq_globals() = RuqGlobals{};
  // The interface surfaces exist (as none) before the first room.
  init_ui_surfaces(3);
}

bool is_room_menu_room(int room) {
  return room != Game && room != Kavel && room != Init && room != Overlays;
}

bool is_room_lobby_room(int room) {
  return is_room_menu_room(room) && room != Privacy && room != Setting_ads;
}
