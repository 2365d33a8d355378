// The clock's collect effect where the clock was taken: the box opens, a "+5"
// with the seconds label rises for one second of summed real frame time, sparks
// rise from the start point every fifth frame, and a clock icon flies into the
// HUD timer.
#pragma once

#include <array>
#include <string>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/instance.h"

class oClockVFX : public eng::Instance {
  ENG_OBJECT(oClockVFX, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnPreDraw() override;
  void OnDraw() override;
  void OnCleanUp() override;

  double anim_time = 1;  // seconds
  double anim_timer = 0;
  int frame_elapsed = 0;
  int spr_idx_item = -1;
  int spr_idx_box = -1;
  int _part_collect_time_pt = 0;  // a table entry
  int _part_collect_time_pe = KVL_NONE;
  std::string _number_text = "+5";  // whatever a clock adds
  std::array<std::string, 2> _number_font{"number_hud_outline", "number_hud"};
  std::array<eng::Color, 2> _number_color{eng::kWhite, eng::kBlack};
  std::string text_key = "game_sec";
  std::string _text;
  std::string _font;
  double _scale = 1;
  double _text_offset_x = 22, _text_offset_y = 25;
  double _label_x = 0, _label_y = 0;  // display pixels
};
