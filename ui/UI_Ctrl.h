// The UI controller, made once at start-up and living across rooms. So far it
// carries its particle duties (the three particle systems from its creation,
// the interface particles drawn into UI surface 2 every frame, the systems
// destroyed when the game ends) and the touch dispatch: a press on a widget
// runs that widget's click action. Screens, layers, keys and queues come with
// the rest of the interface framework.
#pragma once

#include "engine/instance.h"

class oUI;

class UI_Ctrl : public eng::Instance {
  ENG_OBJECT(UI_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  // The touch scan: for the first pointer pressed this frame that lands on a
  // widget, every widget under it is pressed and triggered.
  void OnEarlyUpdate() override;
  void OnDraw() override;
  void OnGameEnd() override;

  // Every visible, clickable, shown widget whose touch area holds the point
  // (interface px) dips and is triggered; the last one hit, or null.
  oUI* find_touched_ui(double x, double y);

  // Pointers scanned: the mouse alone on desktop (touch 0); phones take 5.
  int touch_count = 1;
  double ui_freeze_timer = 0;  // seconds in which screen input is ignored
  bool all_ui_disabled = false;
  eng::InstanceId clicked_element = eng::kNoInstance;
};

// In the widget's context: its click action, then its click sound (its own,
// else the standard click). Anything that is no widget is ignored.
void trigger_touched_ui(eng::Instance* widget);
