// The play test room, until the screens lead into a game: room Game as a
// device that plays alone sees it. The field with the four spawn points, both
// sticks, the dash button and its handle; a solo game controller starts the
// game's clock and the own avatar; from 5 s on a coin and a clock come every
// 5 s. The mouse is touch 0, the arrow keys move, space dashes.
#pragma once

#include <vector>

#include "engine/world.h"

// Room Game of the list, given the play test's placement.
void MakePlayRoom(std::vector<eng::RoomDef>& rooms);
// Makes the session controller a solo player's; before the room starts.
void StartPlayRoom(eng::World& world);
