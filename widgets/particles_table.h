// Builds the 64 particle types of `pts` in a particle facility.
#pragma once

#include <vector>

#include "engine/particles.h"

// The handles by table entry, death links set.
std::vector<int> particles_build_types(eng::Particles& ps);
