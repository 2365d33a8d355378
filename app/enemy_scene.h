// The enemies scene, a lobby device: the host link listens on the copy's own
// address and the scene's room is entered as a networked room change. Once
// it has loaded, a game clock starts and the host makes two enemies (one on
// the default body, one on a fire body with two rings) and then, about every
// 2 s, an obstacle crossing the field; all of them are entities, so a peer
// that connects and enters the room receives them.
#pragma once

#include "engine/world.h"

inline constexpr int kEnemySceneRoom = 103;

eng::RoomDef MakeEnemySceneRoom();
// Starts listening and enters the room; after the sockets are in place.
void StartEnemyScene(eng::World& world);
