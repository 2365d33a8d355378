// The in-game timer display, as far as the flying clocks need it: its place in
// the interface and its punch (the countdown itself comes with the HUD).
#pragma once

#include "ui/oUI.h"

class oUI_Display_Number_Time : public oUI {
  ENG_OBJECT(oUI_Display_Number_Time, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  // The punch, the clock-icon effect and the time-bonus sound.
  virtual void DoPunch();

  double punch_timestamp = 0;  // ms of the monotonic clock; 0 = never
  double punch_time = 300;
};
