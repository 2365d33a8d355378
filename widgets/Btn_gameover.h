// The game-over page's 310 x 80 message card, which slides in from the right
// behind a coloured bar that grows across the whole screen.
#pragma once

#include "widgets/oMsg_card_host.h"

class Btn_gameover : public oMsg_card_host {
  ENG_OBJECT(Btn_gameover, oMsg_card_host)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  const CardLayout* get_layout_object(int layout_id) const override;
  // A text rejoined onto one line after wrapping (a long language's) is
  // drawn smaller to stay within the width it was wrapped to.
  void AfterRefreshText() override;

  double bg_color_time_delay = 0;
  double bg_color_active_time_len = 0.5;
  double bg_color_h = 53;
  double bg_color_w = -1;
  double bg_color_max_w = 0;
  double bg_color_timer = 0;

 protected:
  void DrawCard() override;

 private:
  bool fitting_ = false;
};
