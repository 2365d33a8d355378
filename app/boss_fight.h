// A solo boss fight in the play room, until the scoreboard's boss waves lead
// into one: the heart boss of its first variant (Boss7) comes a second after
// the game starts, slides in and plays its phases and waits with its minions.
#pragma once

#include "engine/world.h"

// Made by the play room's creation; it brings the boss once.
void AddPlayRoomBossFight(eng::World& world);
