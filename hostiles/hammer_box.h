// The box a hammer comes in, shared by the hammer and its flight.
#pragma once

#include <array>
#include <optional>

#include "objects/oObject.h"

namespace eng {
class World;
}

using BoxColors = std::array<ShaderColor, 2>;

// A hammer's box, recoloured when colours are given: its orange and yellow
// become the two colours, white stays.
void draw_hammer_box(eng::World& w, int spr, double frame, double x, double y,
                     const std::optional<BoxColors>& colors);
