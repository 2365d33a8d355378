// Places a widget of a shared window: it comes and goes in place with its
// layer, as one piece, and is named when a name is given.
#pragma once

#include "engine/world.h"
#include "widgets/ui_button_fn.h"

template <class T>
T* window_place(eng::World& w, double x, double y, const char* layer, const char* name = nullptr) {
  auto* u = w.CreateOnLayer<T>(x, y, layer);
  u->inactive_offset_type = 0;
  ui_relayout(*u);
  if (name) w.NameInstance(name, u->id());
  return u;
}
