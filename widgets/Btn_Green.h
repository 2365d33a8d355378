// The green confirm button and the item window's get button built on it.
#pragma once

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

class Btn_Green : public oUI {
  ENG_OBJECT(Btn_Green, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
  double icon_spr_offset_x = 0, icon_spr_offset_y = 0;
};

// Adds the item window's count to its item, selects it and goes to the lobby.
class Btn_Green_Item_Get : public Btn_Green, public UiItemIconPart {
  ENG_OBJECT(Btn_Green_Item_Get, Btn_Green)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  // The window's count into its item, once per opening; nothing without a
  // valid item cookie, and no count for an item that is now unlimited (its
  // count would drop from unlimited to 999). Writes the record when it paid.
  bool PayOnce();
};
