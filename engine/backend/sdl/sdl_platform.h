// The desktop system with a window: addresses open in the user's browser.
// Made only for a windowed run, so a headless copy or a test never starts one.
#pragma once

#include "engine/platform.h"

namespace eng {

class SdlPlatform final : public Platform {
 public:
  using Platform::Platform;
  bool OpenUrl(std::string_view url) override;
};

}  // namespace eng
