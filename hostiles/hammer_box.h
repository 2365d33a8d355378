// The box a hammer sits in and a flight opens: drawn plainly, or with its
// orange and yellow turned to two colours of the hammer's.
#pragma once

#include <array>
#include <optional>

#include "objects/oObject.h"

namespace eng {
class World;
}

using BoxColors = std::array<ShaderColor, 2>;

// White stays white.
void draw_hammer_box(eng::World& w, int spr, double frame, double x, double y,
                     const std::optional<BoxColors>& colors);
