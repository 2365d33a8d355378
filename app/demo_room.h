// A room that shows the camera at work until the game's own screens take over
// the start-up: the play field with characters, enemies, pickups and a dotted
// path under a following, shaking view; a 9-slice panel and 3-slice buttons in
// interface surface 0; texts in several scripts in interface surface 1.
#pragma once

#include "engine/world.h"

inline constexpr int kDemoRoom = 100;

eng::RoomDef MakeDemoRoom();
