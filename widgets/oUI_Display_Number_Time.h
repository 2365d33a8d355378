// The game's countdown: a dark box with the clock icon, the seconds left and
// the pause icon; a colour blink from 15 s down, a tick and a big counter
// under the box from 9 to 1, nothing at 0; and the punch of a collected clock.
#pragma once

#include <array>

#include "ui/oUI.h"

class oUI_Display_Number_Time : public oUI {
  ENG_OBJECT(oUI_Display_Number_Time, oUI)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  // The punch, the clock-icon effect and the time-bonus sound.
  virtual void DoPunch();
  void DoCounterAnim();
  void DoNuberBlinkAnim();

  double punch_timestamp = 0;  // ms of the monotonic clock; 0 = never
  double punch_time = 300;
  int _time_number = 60;  // whole seconds left, written by the game controller
  int _last_time_number = 60;
  double ui_width = 60;
  double counter_scale = 2;
  std::array<eng::Color, 2> counter_color{eng::kBlack, eng::kWhite};  // outline, fill
  double counter_timestamp = KVL_NONE;
  double counter_time = 500;
  double _number_coloramim_timestamp = KVL_NONE;
  double _number_coloramim_time = 500;
  int pause_spr = KVL_NONE;
};
