// The lobby's team widgets: a team slot (the '+' plate when empty, else the
// player's character on a plate of the slot's colour) and the indicator that
// marks the own slot and the other players' states.
#pragma once

#include <vector>

#include "ui/oUI.h"

class Btn_player_add : public oUI {
  ENG_OBJECT(Btn_player_add, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  int player_no = 0;
  int player_sprite = KVL_NONE;
};

class Btn_player_indicator : public oUI {
  ENG_OBJECT(Btn_player_indicator, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int player_no = 0;
  std::vector<int> player_status;
  double p_btn_sep = 82;
};
