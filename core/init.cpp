/*
 * Collects start-up steps in a list shared by all worlds, then runs them after resetting the
 * current world's globals.
 */
#include "core/init.h"

#include <vector>

#include "core/rooms.h"
#include "engine/world.h"

namespace {
// Filled at start-up and read-only afterwards: descriptions, not state.
std::vector<InitStep>& Steps() {
  // Built on first use, so registration from another source file's static initialisers works
  // whatever their order.
  static std::vector<InitStep> steps;
  return steps;
}
}  // namespace

RuqGlobals& ruq_globals() {
  return eng::World::Current().Get<RuqGlobals>();
}

void init_globals() {
  ruq_globals() = RuqGlobals{};
  for (InitStep step : Steps()) step();
}

void init_register_step(InitStep step) {
  Steps().push_back(step);
}

bool is_room_menu_room(int room) {
  return room != Game && room != Kavel && room != Init && room != Overlays;
}

bool is_room_lobby_room(int room) {
  return is_room_menu_room(room) && room != Privacy && room != Setting_ads;
}
