// The gold window's amount: the number in two layers with a coin after it,
// rebuilt only when the amount changes, and a burst of coins each time it
// shows. The amount is paid through it, once per opening.
#pragma once

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

class oGiftGold_display : public oUI, public UiGoldAmountPart {
  ENG_OBJECT(oGiftGold_display, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUIStateChanged(int new_state) override;

  // Adds `gold_num` to the saved coins, writes the record, records the
  // earning and forgets the source; false when this opening already paid.
  bool PayOnce();

  double _gold_num_drawn = -1;  // the amount the number text was built from
  double _coin_offset_x = 0;
  int _rebuilds = 0;  // how often the text was built (the tests read it)
};

// The collect button of the window "Gold": pays through the amount, then
// the lobby after a character change, the game-over page in a game, or back.
void gold_window_collect();
