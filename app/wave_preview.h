// The wave preview, a lobby device: the host link listens on the copy's own
// address and the scene's room is entered as a networked room change. Once
// it has loaded, a game clock starts and the host makes two plain enemies
// (one on the default body, one on a fire body with two rings), the path
// registry and the background spawner as the scoreboard makes them, and one
// enemy of each kind that slides in and then walks an authored path or orbits
// an authored circle, firing its bullets. The enemies and the obstacles are
// entities, so a peer that connects and enters the room receives them; the
// bullets each device makes for itself.
#pragma once

#include "engine/world.h"

inline constexpr int kWavePreviewRoom = 103;

eng::RoomDef MakeWavePreviewRoom();
// Starts listening and enters the room; after the sockets are in place.
void StartWavePreview(eng::World& world);
