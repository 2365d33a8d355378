/*
 * Reads and writes the current world's InstantAppState; setting a cookie does not check the
 * instant-app flag.
 */
#include "core/instant_app.h"

#include "engine/world.h"

bool ia_is_instant_app() {
  return eng::World::Current().Get<InstantAppState>().is_instant_app;
}

eng::Value ia_get_cookie() {
  return eng::World::Current().Get<InstantAppState>().cookie;
}

void ia_set_cookie(const std::string& text) {
  eng::World::Current().Get<InstantAppState>().cookie = eng::Value(text);
}
