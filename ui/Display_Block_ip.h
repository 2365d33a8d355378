// A framed block that shows an example network address, centred in it: what
// an address looks like, for the co-op help. Display only; nothing updates it.
#pragma once

#include <string>

#include "ui/oUI.h"

// The example shown (a setting; it names no device of ours).
inline constexpr const char* DISPLAY_BLOCK_IP_EXAMPLE = "192.168.1.23";

class Display_Block_ip : public oUI {
  ENG_OBJECT(Display_Block_ip, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
};
