// Registers what the data controller asks of the layers above the framework:
// it makes the mission manager and the feed's data manager, starts the game
// services, hands saves to the cloud and keeps a saved character inside the
// network's roster. Run once at start-up, before the data controller is made.
#pragma once

#include "engine/world.h"

void InstallDataCtrlLinks(eng::World& world);
