// A pill-shaped tag, display only: yellow for "new", blue for anything
// else; it grows with its text and stays centred on its placed point. As the
// upgrade window's level badge it takes its colour from the level.
#pragma once

#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

class tag_display : public oUI, public UiLevelBadgePart {
  ENG_OBJECT(tag_display, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
  void AfterRefreshText() override;
  void set_lvl(int level) override;
  // As the base's, and the colour: yellow for "new", blue for any other key
  // or none. A call through the base reaches the same colour at the refresh.
  void set_text_key(std::optional<std::string> key);

  int slice_spr = KVL_NONE;
  int icon_spr = KVL_NONE;
  double icon_spr_offset_x = 0, icon_spr_offset_y = 0;
  eng::Color _bg_color = eng::MakeColor(0, 187, 255);
  double _last_text_width = -1;
};
