// No window: the SDL software renderer draws every frame into memory, so tests
// and `--screenshot` get the same pixels as the window without a display.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_graphics.h"

namespace eng {

// Null with a message in `error` when the renderer cannot start.
std::unique_ptr<SdlGraphics> MakeHeadlessGraphics(int width, int height, std::string* error);

}  // namespace eng
