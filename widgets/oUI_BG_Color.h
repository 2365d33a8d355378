// Backdrops of the interface: a full-screen colour, and the menu backdrop with
// its fades between the title's and the lobby's colours and its drifting blocks.
#pragma once

#include "ui/oUI.h"
#include "widgets/UI_BG_Block.h"
#include "widgets/hsv_color.h"

class oUI_BG_Color : public oUI {
  ENG_OBJECT(oUI_BG_Color, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  eng::Color bg_color = eng::MakeColor(204, 255, 255);
  double _gw = 0, _gh = 0;  // the interface's size

 protected:
  void DrawFill();
};

class oUI_BG_With_Block : public oUI_BG_Color {
  ENG_OBJECT(oUI_BG_With_Block, oUI_BG_Color)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;
  void OnRoomStart() override;

  void DoBgColorFade(HsvColor from, HsvColor to, double seconds);

  HsvColor bg_color_1_hsv{185, 49, 100};  // the title's light cyan
  HsvColor bg_color_2_hsv{180, 20, 100};  // the lobby's pale cyan
  HsvColor prev_color_hsv, curr_color_hsv;
  double bg_fade = 0;  // seconds left of the running fade
  double bg_fade_time = 0.5;
  UI_BG_Block blocks;
};
