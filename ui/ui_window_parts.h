// What the controller and the openers hand to widget kinds that are built
// with the windows and the game's displays. A kind takes its share by also
// deriving from the matching part; the callers find instances by type name
// or widget name and skip whatever lacks the part.
#pragma once

#include <string>
#include <vector>

#include "core/helper_fn.h"

// A host entry of the co-op screens (`Btn_player_group`); the join window's
// one holds the requester as one-element lists.
class UiPlayerSlots {
 public:
  virtual ~UiPlayerSlots() = default;
  std::vector<int> player_sockets;
  std::vector<int> player_sprites;
};

// The duplicate offers of the character window (`Btn_lottery_to_gold`,
// `Btn_lottery_repeat`); each shows itself only for a duplicate result.
class UiLotteryResultPart {
 public:
  virtual ~UiLotteryResultPart() = default;
  virtual void setLotteryResult(int result) = 0;
  int sticker_spr = KVL_NONE;  // the drawn character (read by the to-gold offer)
  bool paid = false;           // set when the offer paid; each opening clears it
};

// The gold window's amount (`oGiftGold_display`).
class UiGoldAmountPart {
 public:
  virtual ~UiGoldAmountPart() = default;
  double gold_num = 0;
  std::string gold_src = "unknown";  // the analytics source of the coins
  bool paid = false;                 // set when the amount went in; each opening clears it
};

// The upgrade window's level badge.
class UiLevelBadgePart {
 public:
  virtual ~UiLevelBadgePart() = default;
  virtual void set_lvl(int level) = 0;
};

// The item window's get button (`Btn_Green_Item_Get`).
class UiItemIconPart {
 public:
  virtual ~UiItemIconPart() = default;
  int item_icon_spr = KVL_NONE;
  bool paid = false;  // set when the count went in; each opening clears it
};

// The in-game instruction checkbox (`Btn_Setting_Toggle_Intruction`).
class UiTogglePart {
 public:
  virtual ~UiTogglePart() = default;
  virtual void toggle(int on) = 0;
};

// The lobby's game-services button: its icons follow the sign-in.
class UiLoginStatusPart {
 public:
  virtual ~UiLoginStatusPart() = default;
  virtual void set_login_status(bool is_login) = 0;
};
