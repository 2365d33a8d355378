// The game's score: the number after its icon, stepping toward the target in
// steps of 5 on each punch, and punched by each score gain. It answers the
// scoreboard's calls while it exists.
#pragma once

#include "ui/oUI.h"

class oUI_Display_Number_Score : public oUI {
  ENG_OBJECT(oUI_Display_Number_Score, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCleanUp() override;

  void SetNumber(double n);
  void DoPunch();

  double punch_timestamp = 0;  // ms of the monotonic clock; 0 = never
  double punch_time = 300;
  double _number_now = 0;
  double _number_old = 0;
  double _number_timestamp = 0;
  double _number_delay_max = 600;
};
