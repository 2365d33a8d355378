// The screens' creation code, given to the rooms that have it.
#pragma once

#include <vector>

#include "engine/world.h"

void ui_fill_rooms(std::vector<eng::RoomDef>& rooms);
