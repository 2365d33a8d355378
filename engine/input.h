// Input interface. The base class reports no touches and no keys.
#pragma once

#include "engine/backend.h"

namespace eng {

class Input : public Backend {
 public:
  // False once the user asked the app to close (the window's close button).
  virtual bool QuitRequested() const { return false; }
};

}  // namespace eng
