// With a scripted run (--input), logs what the game reads of the pointer and
// the keys each frame, in window and interface pixels, so that an end-to-end
// test sees its input arrive the way a player's does.
#pragma once

#include "engine/instance.h"

class oInputEcho : public eng::Instance {
  ENG_OBJECT(oInputEcho, eng::Instance)
 public:
  void OnCreate() override { persistent = true; }
  void OnEarlyUpdate() override;
};
