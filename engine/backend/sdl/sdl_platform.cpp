#include "engine/backend/sdl/sdl_platform.h"

#include <SDL.h>

#include <string>

namespace eng {

bool SdlPlatform::OpenUrl(std::string_view url) {
  if (!Accept(url)) return false;
  // SDL hands the address to the system's opener as one argument, no shell.
  const std::string text(url);
  if (SDL_OpenURL(text.c_str()) != 0) {
    Write(std::string("open url: failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
