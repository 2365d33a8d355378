// The co-op screens' help link: its text, a gap and the question icon
// centred together on the design canvas; opens the window "Win_wifi".
#pragma once

#include "ui/oUI.h"

class Btn_question : public oUI {
  ENG_OBJECT(Btn_question, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
  void AfterRefreshText() override;

  double sep = 5;
};
