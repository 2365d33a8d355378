// The instant-app cookie store: one text the platform keeps for a game that
// runs as an instant app. A desktop build never is one; tests may pretend.
#pragma once

#include <string>

#include "engine/value.h"

struct InstantAppState {
  bool is_instant_app = false;
  eng::Value cookie;  // undefined until set
};

bool ia_is_instant_app();
// The stored text; undefined when there is none.
eng::Value ia_get_cookie();
void ia_set_cookie(const std::string& text);
