// The blue buttons: the icon button and the back and home buttons built on
// it, the wide and the mode buttons, the co-op auto-join button and the
// language button. Each draws the blue 9-slice over its box in place of a
// sprite of its own.
#pragma once

#include <string>

#include "ui/oUI.h"

// The icon button: 48 x 48, a touch area 8 px beyond the box on every side.
class Btn_Blue_48x48 : public oUI {
  ENG_OBJECT(Btn_Blue_48x48, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
  double icon_spr_offset_x = 0, icon_spr_offset_y = 0;
};

// Goes back on its own; the UI controller also takes any of its kind as a
// back request.
class Btn_Back : public Btn_Blue_48x48 {
  ENG_OBJECT(Btn_Back, Btn_Blue_48x48)
 public:
  void OnCreate() override;
};

// Looks like the back button; the room's handling decides what back means.
class Btn_Back_Delegated : public Btn_Back {
  ENG_OBJECT(Btn_Back_Delegated, Btn_Back)
 public:
  void OnCreate() override;
};

class Btn_Back_Home : public Btn_Blue_48x48 {
  ENG_OBJECT(Btn_Back_Home, Btn_Blue_48x48)
 public:
  void OnCreate() override;
};

class Btn_home : public Btn_Blue_48x48 {
  ENG_OBJECT(Btn_home, Btn_Blue_48x48)
 public:
  void OnCreate() override;
};

// 200 x 48, the text on the left and an icon near the right end.
class Btn_Blue_200x48 : public oUI {
  ENG_OBJECT(Btn_Blue_200x48, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
};

// A mode button: a click flips `mode` (the icon frame) when `is_toggle`.
class Btn_Blue_128x48 : public oUI {
  ENG_OBJECT(Btn_Blue_128x48, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
  bool is_toggle = false;
  int mode = 0;
  double _icon_offset_y = 0;
};

// The settings screen's mode button: icon above the middle, label below.
class Btn_Blue_setting : public Btn_Blue_128x48 {
  ENG_OBJECT(Btn_Blue_setting, Btn_Blue_128x48)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
  // A label longer than the card is drawn smaller to fit across it.
  void AfterRefreshText() override;

 private:
  bool fitting_ = false;
};

// Joins a host found on the network; its label carries the number found.
// 200 wide times its horizontal scale, 80 high; the icon and the label are
// centred across it.
class Btn_Blue_200x80 : public oUI {
  ENG_OBJECT(Btn_Blue_200x80, oUI)
 public:
  void OnCreate() override;
  void OnDraw() override;
  void OnUserEvent(int number) override;

  // The box 200 x `sx` wide, the icon and the label kept in its middle.
  void set_width_scale(double sx);

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
  int _player_found_no = 0;  // set by the co-op start screen's refresh
  // Off for a button of the same look that counts nothing (the join code's).
  bool shows_found_no = true;
  std::string _text_org;  // the label as the last refresh rendered it
};

// One language of the language screen, labelled in that language's font.
class Btn_Lang : public oUI {
  ENG_OBJECT(Btn_Lang, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
};
