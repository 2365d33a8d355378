// The wave preview, a play field run as a normal wave would be: two plain
// enemies, the path registry and the background spawner as the scoreboard
// makes them, and one enemy of each kind that slides in and then walks an
// authored path or orbits an authored circle, firing its bullets.
#pragma once

#include "engine/world.h"

inline constexpr int kWavePreviewRoom = 103;

eng::RoomDef MakeWavePreviewRoom();
