// The row of the five title letters shown in a boss fight: each letter grey
// or collected; a collect effect over one letter at a time, advanced by the
// row's own drawing, with a sparkle emitter on the interface particles.
#pragma once

#include <array>

#include "ui/oUI.h"

class oUI_Display_Collection : public oUI {
  ENG_OBJECT(oUI_Display_Collection, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  // Letter i (0..4) collected, through the effect; ignored while an effect
  // runs and for a letter outside the row.
  void SetColletionEnabled(int i);
  bool effect_running() const { return _effect_timestamp != KVL_NONE; }

  std::array<double, 5> _list_offsets{-88, -44, -1, 42, 86};
  std::array<std::array<int, 2>, 5> _list_img_idx{};
  std::array<int, 5> _collect_data{};
  int _effect_spr = KVL_NONE;
  double _effect_time = 500;
  double _effect_timestamp = KVL_NONE;
  int _effect_idx = 0;
  int _effect_image_number = 1;
};
