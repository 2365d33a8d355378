// The game's coin counter: the saved coins after the coin icon, followed
// every frame, and the punch with the coin-turn animation when a flying coin
// arrives (at most one per 100 ms; the number only ever follows the save).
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
  double last_gold_num = KVL_NONE;

 private:
  void FollowSavedCoins();
};
