// Five dots that light up in a running wave, one step every 0.3 s of real
// time, in every activation state.
#pragma once

#include "ui/oUI.h"

class oLoading_display : public oUI {
  ENG_OBJECT(oLoading_display, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnUserEvent(int number) override;

  // Whether dot `k` is lit at `loading_idx`.
  bool dot_lit(int k) const;

  int dot_num = 5;
  double dot_sep = 6;
  int loading_idx = 0;  // 0..7
  double load_ani_time = 0.3;
  double _timer = 0;
};
