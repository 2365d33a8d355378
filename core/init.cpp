#include "core/init.h"

#include <vector>

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"

namespace {
// Filled before main by the steps themselves and read-only afterwards, like
// the type registry: it holds what to run, not a device's state.
std::vector<InitStep>& Steps() {
  static std::vector<InitStep> steps;
  return steps;
}
}  // namespace

RuqGlobals& ruq_globals() {
  return eng::World::Current().Get<RuqGlobals>();
}

bool init_add_step(InitStep step) {
  if (step) Steps().push_back(step);
  return true;
}

void init() {
  ruq_globals() = RuqGlobals{};
  // The interface surfaces exist (as none) before the first room.
  init_ui_surfaces(3);
  for (InitStep step : Steps()) step();
}

bool is_room_menu_room(int room) {
  return room != Game && room != Kavel && room != Init && room != Overlays;
}

bool is_room_lobby_room(int room) {
  return is_room_menu_room(room) && room != Privacy && room != Setting_ads;
}
