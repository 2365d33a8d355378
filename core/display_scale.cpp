/*
 * Keeps the scale in per-world state and returns writable references to it.
 */
#include "core/display_scale.h"

#include "engine/world.h"

double& display_scale(eng::World& world) {
  return world.Get<DisplayScaleState>().display_scale;
}

double& display_scale() {
  return display_scale(eng::World::Current());
}
