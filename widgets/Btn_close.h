// The close button of the reward windows and the help window. The back key
// triggers it, so a reward window it closes pays what it holds first: the
// feed has already spent the claim by the time the window shows.
#pragma once

#include "widgets/Btn_Blue.h"

class Btn_close : public Btn_Blue_48x48 {
  ENG_OBJECT(Btn_close, Btn_Blue_48x48)
 public:
  void OnCreate() override;
};

// What the reward window `layer` holds goes to the player, at most once per
// opening: "Gold" its amount, "ItemGet" and "ItemUpgrade" the item's count,
// "Gift_open" the gift's gold. Any other layer pays nothing.
void pay_reward_window(const std::string& layer);
