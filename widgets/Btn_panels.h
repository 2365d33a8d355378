// Plain buttons and panels on the widget base: the pause button, the
// centred-picture button, the cover tile, the card-like block and the tooltip.
#pragma once

#include "ui/oUI.h"

class Btn_pause : public oUI {
  ENG_OBJECT(Btn_pause, oUI)
 public:
  void OnCreate() override;
};

// A picture centred in the box, drawn after the base body; its offsets are
// taken again whenever `main_sprite` changes.
class Btn_icon_center : public oUI {
  ENG_OBJECT(Btn_icon_center, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  int main_sprite = KVL_NONE;
  double main_sprite_x_offset = 0, main_sprite_y_offset = 0;
  int last_main_sprite = KVL_NONE;
  double main_sprite_raise = 0;  // px above the centre
};

// 96 x 96 with the picture raised 13 px and a label below it; the lobby's
// item tile builds on it.
class Btn_cover_96x96 : public Btn_icon_center {
  ENG_OBJECT(Btn_cover_96x96, Btn_icon_center)
 public:
  void OnCreate() override;
};

// A display-only card panel one depth step behind its layer's widgets.
class Btn_Block : public oUI {
  ENG_OBJECT(Btn_Block, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr_bg = KVL_NONE;
  int slice_spr_line = KVL_NONE;
  eng::Color slice_spr_line_color = eng::MakeColor(0, 187, 255);
  int tag_spr = KVL_NONE;
};

class Tip_200x48 : public oUI {
  ENG_OBJECT(Tip_200x48, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
  int pointer_spr = KVL_NONE;
};
