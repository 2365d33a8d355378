/*
 * Tints a decoration from two independent clocks. The fade clock runs through repeated cycles and
 * gives the drift position at which EntryColor samples a colour. The transition clock runs only in
 * state 1, where OnUpdate blends the previous pick into the current one, both sampled at the same
 * drift position. OnCreate makes the first pick from set 0, and transition_to_color makes later
 * ones.
 */
#include "widgets/oBG_Inst01.h"

#include "core/art_effects.h"
#include "engine/anim_curve.h"
#include "engine/world.h"

ENG_REGISTER(oBG_Inst01);

namespace {

// Without the curve or its channel this gives 0, which holds a colour at its lowest saturation and
// highest value.
double Drift(double p) {
  const eng::AnimCurve* curve = eng::CurveRegistry::Find(art::kCurveBgDrift);
  const eng::CurveChannel* c = curve ? curve->Channel(0) : nullptr;
  return c ? c->Sample(p) : 0;
}

}  // namespace

void oBG_Inst01::OnCreate() {
  sprite_index = art::kBgDecoration;
  // Each row is hue, saturation from and to, value from and to, then weight.
  bg_color_group[0] = {
      {175, 0, 100, 100, 100, 5}, {180, 0, 100, 100, 100, 12}, {185, 0, 100, 100, 100, 5}};
  bg_color_group[1] = {{265, 60, 80, 95, 100, 5},
                       {270, 55, 100, 90, 100, 10},
                       {275, 60, 100, 90, 100, 20},
                       {280, 65, 100, 90, 100, 5}};
  bg_color_group[2] = {{215, 85, 100, 60, 100, 5},
                       {225, 65, 100, 70, 100, 10},
                       {230, 60, 100, 85, 100, 10},
                       {240, 70, 100, 80, 100, 5}};
  eng::Random& rng = world().cosmetic_random();
  _fade_time = static_cast<double>(rng.IntRange(6, 8));
  _fade_postion = rng.Next01();
  // Each decoration starts part-way through its cycle.
  _fade_time_elased = _fade_time * _fade_postion;
  curr_color_set = WeightedPick(0);
  image_blend = EntryColor(curr_color_set, _fade_postion).ToColor();
}

// With weights 5, 12 and 5, r from 1 to 5 gives entry 0, 6 to 17 entry 1, and 18 to 22 entry 2. An
// r above the total gives the last entry, and an empty set gives 0, which EntryColor rejects.
int oBG_Inst01::WeightedEntry(const std::vector<Entry>& set, int r) {
  int sum = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    sum += set[i].weight;
    if (sum >= r) return static_cast<int>(i);
  }
  return set.empty() ? 0 : static_cast<int>(set.size()) - 1;
}

oBG_Inst01::Pick oBG_Inst01::WeightedPick(int set) {
  int total = 0;
  for (const Entry& e : bg_color_group[set]) total += e.weight;
  // The lower bound of 1 keeps the range valid when a set's weights add up to 0. The set index
  // itself is not checked here; transition_to_color does that before calling.
  const int r = static_cast<int>(world().cosmetic_random().IntRange(1, std::max(1, total)));
  return {set, WeightedEntry(bg_color_group[set], r)};
}

HsvColor oBG_Inst01::EntryColor(Pick pick, double p) const {
  if (pick.set < 0 || pick.set >= 3) return {};
  const std::vector<Entry>& set = bg_color_group[pick.set];
  if (pick.entry < 0 || pick.entry >= static_cast<int>(set.size())) return {};
  const Entry& e = set[pick.entry];
  // For hue 270 in set 1, a curve value of 0 gives saturation 55 and value 100, and 1 gives
  // saturation 100 and value 90.
  const double c = Drift(p);
  // Saturation rises with the curve while value falls.
  return {e.hue, e.s_min + (e.s_max - e.s_min) * c, e.v_min + (e.v_max - e.v_min) * (1 - c)};
}

void oBG_Inst01::transition_to_color(int index, double seconds, int easing) {
  if (index < 0 || index >= static_cast<int>(bg_color_group.size())) return;
  prev_color_set = curr_color_set;
  curr_color_set = WeightedPick(index);
  _transition_time_elased = 0;
  state = 1;
  _transition_time = seconds;
  _transition_easing = easing;
}

void oBG_Inst01::OnUpdate() {
  const double dt = world().delta_time_us() / 1e6;
  _fade_time_elased += dt;
  _fade_postion = _fade_time > 0 ? clamp01(_fade_time_elased / _fade_time) : 1;
  // The position stays at 1 for this frame; the next update starts a new cycle of 4 to 8 seconds.
  if (_fade_postion >= 1) {
    _fade_time_elased = 0;
    _fade_time = static_cast<double>(world().cosmetic_random().IntRange(4, 8));
  }
  if (state == 0) {
    image_blend = EntryColor(curr_color_set, _fade_postion).ToColor();
    return;
  }
  _transition_time_elased += dt;
  // A transition time of zero or less finishes in a single update.
  const double t = _transition_time > 0 ? clamp01(_transition_time_elased / _transition_time) : 1;
  const HsvColor a = EntryColor(prev_color_set, _fade_postion);
  const HsvColor b = EntryColor(curr_color_set, _fade_postion);
  // Hue is blended as a plain number, not by the shorter way round the wheel: from 180 to 270 the
  // halfway point is 225. Only hue follows the chosen easing.
  image_blend = HsvColor{twerp(_transition_easing, a.hue, b.hue, t),
                         twerp(EASE_LINEAR, a.saturation, b.saturation, t),
                         twerp(EASE_LINEAR, a.value, b.value, t)}
                    .ToColor();
  if (_transition_time_elased >= _transition_time) {
    _transition_time_elased = 0;
    state = 0;
  }
}

void oBG_Inst01::OnDraw() {
  world().graphics().DrawInstance(*this);
}
