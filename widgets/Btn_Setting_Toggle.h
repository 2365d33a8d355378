// The on/off settings card and the in-game instruction checkbox built on it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

class Btn_Setting_Toggle : public oUI {
  ENG_OBJECT(Btn_Setting_Toggle, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
  // A title longer than its room left of the switch is drawn smaller, so
  // that it stays on its line and clear of the switch.
  void AfterRefreshText() override;

  // Sets `_v` (any non-zero counts as 1), or flips it with nothing. From code
  // it leaves `AfterToggle` alone; the click runs it.
  virtual void toggle(std::optional<int> v = {});
  // What the value stands for is stored by the screen that replaces this.
  std::function<void(Btn_Setting_Toggle& self)> AfterToggle;

  int _v = 1;
  int ppdata_key = KVL_NONE;
  std::array<std::string, 2> _status_text_key{"off", "on"};
  std::array<std::optional<std::string>, 2> _status_text;
  std::array<eng::Color, 2> _status_text_color{eng::MakeColor(136, 136, 136),
                                               eng::MakeColor(0, 187, 255)};
  std::string _status_text_font;
  double _status_text_scale = 1;
  std::array<int, 2> _status_icon{KVL_NONE, KVL_NONE};  // frames of one sprite when equal
  std::array<int, 2> _toggle_btn_spr{KVL_NONE, KVL_NONE};
  std::array<int, 2> _toggle_btn_frame{0, 1};
  std::array<int, 2> _status_icon_frame{0, 1};

 private:
  bool fitting_ = false;
};

// The checkbox in the game room that shows the instruction widgets.
class Btn_Setting_Toggle_Intruction : public Btn_Setting_Toggle, public UiTogglePart {
  ENG_OBJECT(Btn_Setting_Toggle_Intruction, Btn_Setting_Toggle)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
  void AfterRefreshText() override;

  // Sets or flips `_v`, then always runs `AfterToggle`, also for the same value.
  void toggle(std::optional<int> v = {}) override;
  void toggle(int on) override { toggle(std::optional<int>(on)); }

  double _toggle_btn_x_offset = 10, _toggle_btn_y_offset = 8;
  int slice_spr_bg = KVL_NONE;
};
