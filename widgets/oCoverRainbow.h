// A rainbow segment of the title; once all title letters are collected its
// colour bands shift by one every 0.5 s.
#pragma once

#include <array>

#include "ui/oUI.h"

class oCoverRainbow : public oUI {
  ENG_OBJECT(oCoverRainbow, oUI)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUserEvent(int number) override;

  bool is_anim_active = false;
  std::array<eng::Color, 5> rainbow_colors;  // blue, green, yellow, orange, pink
  int color_index_offset = 0;
  double anim_time = 0.5;
  double anim_ts = 0;
};
