// The game's `display_scale`: screen pixels per logical pixel, 1 at start-up,
// set by the camera whenever it recomputes the logical size; text drawing and
// font choice read it.
#pragma once

namespace eng {
class World;
}

struct DisplayScaleState {
  double display_scale = 1;
};

// Of the running world.
double& display_scale();
double& display_scale(eng::World& world);
