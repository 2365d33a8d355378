/*
 * Sets the headless option of the SDL backend and leaves start-up and errors to Create.
 */
#include "engine/backend/headless/headless_graphics.h"

namespace eng {

std::unique_ptr<SdlGraphics> MakeHeadlessGraphics(int width, int height, std::string* error) {
  SdlGraphics::Options o;
  o.headless = true;
  o.width = width;
  o.height = height;
  return SdlGraphics::Create(o, error);
}

}  // namespace eng
