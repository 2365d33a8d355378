// A tab of the segmented filter. Every tab of the game is one group: a click
// presses one and releases the others. The type is also the filter's event
// namespace.
#pragma once

#include <array>
#include <optional>

#include "ui/oUI.h"

// Raised on the namespace Btn_list_48x48 when a tab becomes pressed; "value".
inline constexpr int EV_LIST_PRESSED = 0;

class Btn_list_48x48 : public oUI {
  ENG_OBJECT(Btn_list_48x48, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  // Numbers the tab and places it: `org_xstart` plus its offset, and the
  // segment sprite of its place.
  void set_btn_list_idx_len(int index, int count);
  // Sets `pressed` (or flips it); a tab that is now pressed announces its value.
  void toggle_pressed(std::optional<bool> p = {});
  double get_btn_offset() const;

  double org_xstart = 255;
  bool _init = false;
  bool pressed = false;
  int icon_spr = KVL_NONE;
  double value = 0;
  int _btn_list_idx = 0;
  int _btn_list_length = 4;
  std::array<double, 4> _btn_x_offset_list{0, -24, -46, -66};
  double _btn_x_offset = 0;
};
