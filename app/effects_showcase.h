// The effects showcase, a loop of 600 frames: frames 0-299 the menu scene
// (the backdrop with its drifting blocks, the title's decorations as with every
// letter collected, confetti at frame 0 and a gold burst at frame 120), frames
// 300-599 the game scene (explosions, the boss-key and wave-clear effects, coin
// and clock effects over a background that eases to the boss colour and back).
#pragma once

#include <vector>

#include "engine/world.h"

inline constexpr int kShowcaseMenuRoom = 101;
inline constexpr int kShowcaseGameRoom = 102;

std::vector<eng::RoomDef> MakeShowcaseRooms();
// The controller that runs the loop; make it once, before the menu room starts.
void StartShowcase(eng::World& world);
