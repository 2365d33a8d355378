// Base of the per-room controllers (the splash's, the title's, the character
// screen's, the game room's). One frame after each room start the UI
// controller has the room's first one set the screen's page up.
#pragma once

#include "engine/instance.h"

class UI_Room_Ctrl : public eng::Instance {
  ENG_OBJECT(UI_Room_Ctrl, eng::Instance)
 public:
  // Makes "UI_Page" current; children replace it with their own set-up,
  // which makes it current too.
  virtual void init_room();
};
