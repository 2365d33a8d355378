// The toast: a short text over a dark band across the display. It fades in
// over 1 s, stays 1 s, fades out over 0.5 s and then removes itself.
#pragma once

#include "ui/oUI.h"

class oUI_Tip_Msg : public oUI {
  ENG_OBJECT(oUI_Tip_Msg, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnPreDraw() override;
  void OnUserEvent(int number) override;
  void OnUIStateChanged(int new_state) override;

  double _display_time = 1;
  double _display_timer = 0;
  eng::Color _bg_color = eng::kBlack;
  double _bg_max_alpha = 0.85;
  double _bg_alpha = 0;
  double _d_scale = 1;  // display scale and width when it was made
  double _dw = 0;
};
