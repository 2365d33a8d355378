// Drawing interface. The base class draws nothing.
#pragma once

#include "engine/backend.h"

namespace eng {

class Graphics : public Backend {
 public:
  // Around the draw phases of one frame.
  virtual void BeginDraw(World& world) {}
  virtual void EndDraw(World& world) {}
};

}  // namespace eng
