// The UI controller, made once at start-up and living across rooms. So far it
// carries its particle duties: the three particle systems from its creation,
// the interface particles drawn into UI surface 2 every frame, and the systems
// destroyed when the game ends. Screens, layers, input and queues come with the
// rest of the interface framework.
#pragma once

#include "engine/instance.h"

class UI_Ctrl : public eng::Instance {
  ENG_OBJECT(UI_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnDraw() override;
  void OnGameEnd() override;
};
