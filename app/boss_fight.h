// The boss fight scene, a device alone: once its room has started a game
// clock runs and the heart boss of its first variant (Boss7) slides in from
// a second on and plays its phases and waits with its minions, as its boss
// wave queues them.
#pragma once

#include "engine/world.h"

inline constexpr int kBossFightRoom = 104;

eng::RoomDef MakeBossFightRoom();
