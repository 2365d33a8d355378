// The in-game coin counter, as far as the flying coins need it: its place in
// the interface and its punch (the number itself comes with the HUD).
#pragma once

#include "ui/oUI.h"

class oGold_display : public oUI {
  ENG_OBJECT(oGold_display, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  // The punch and the coin-turn animation; nothing within 100 ms of the last.
  virtual void DoPunch();

  double punch_timestamp = 0;  // ms of the monotonic clock; 0 = never
  double punch_time = 300;
};
