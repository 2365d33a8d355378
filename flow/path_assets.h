// The game's path assets: the polylines and circles that the wave layouts
// name by number, as data in code, registered into the engine's path table at
// start-up. A circle is a path whose name ends in "c" with exactly two nodes:
// its centre and a point on the ring to the right of it.
#pragma once

namespace paths {

// Walked by an enemy whose settings name no path.
constexpr int kDefaultPath = 20;

// Registers every path asset once; later calls do nothing. It runs at
// start-up by itself, so every program that links the game has the paths.
bool InstallPaths();

}  // namespace paths
