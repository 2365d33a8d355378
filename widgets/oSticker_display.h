// The sticker display: confetti every time it is shown.
#pragma once

#include "ui/oUI.h"

class oSticker_display : public oUI {
  ENG_OBJECT(oSticker_display, oUI)
 public:
  void OnUIStateChanged(int new_state) override;
};
