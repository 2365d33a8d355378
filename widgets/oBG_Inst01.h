// A background decoration whose tint drifts slowly inside a weighted set of
// colours of the current theme and cross-fades to the next theme's set. Its
// sprite is drawn tinted by its current colour.
#pragma once

#include <array>
#include <vector>

#include "core/twerp.h"
#include "engine/instance.h"
#include "widgets/hsv_color.h"

class oBG_Inst01 : public eng::Instance {
  ENG_OBJECT(oBG_Inst01, eng::Instance)
 public:
  struct Entry {
    double hue;
    double s_min, s_max, v_min, v_max;
    int weight;
  };
  // A set and an entry of it; set -4 for none.
  struct Pick {
    int set = -4, entry = 0;
  };

  void OnCreate() override;
  void OnUpdate() override;
  void OnDraw() override;

  // Cross-fades to a weighted pick of set `index` (0-2); an index outside the
  // sets is ignored.
  void transition_to_color(int index, double seconds, int easing);

  // The first entry, in list order, at which the running weight reaches r
  // (1 to the set's total weight).
  static int WeightedEntry(const std::vector<Entry>& set, int r);
  Pick WeightedPick(int set);
  // The colour of an entry at drift position p.
  HsvColor EntryColor(Pick pick, double p) const;

  std::array<std::vector<Entry>, 3> bg_color_group;
  Pick curr_color_set, prev_color_set;
  double _fade_time = 6, _fade_time_elased = 0, _fade_postion = 0;
  int state = 0;  // 0 drifting, 1 in a transition
  double _transition_time = 2, _transition_time_elased = 0;
  int _transition_easing = EASE_IN_EXPO;
};
