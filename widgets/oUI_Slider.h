// A horizontal drag slider: a tap jumps the knob to the touch, a drag moves
// it by the drag's movement, and every set raises EV_SLIDER_CHANGED on the
// namespace oUI_Slider. The bar stays put; the widget's position is the knob.
#pragma once

#include "ui/oUI.h"

inline constexpr int EV_SLIDER_CHANGED = 3;

class oUI_Slider : public oUI {
  ENG_OBJECT(oUI_Slider, oUI)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUserEvent(int number) override;
  void OnUIStateChanged(int new_state) override;

  // The knob at `position` px from the bar's left end, held to the bar; raises
  // the event also when nothing changed.
  void set_slider_x(double position);
  int get_value() const;
  void reset() { set_slider_x(0); }
  // The left end of the knob's travel in interface pixels.
  double bar_left() const { return active_pos[0] - ui_offset_x; }
  // The bar as drawn, in interface pixels: it reaches beyond the travel by
  // as much as the knob reaches beyond its position, so that the knob never
  // stands past the bar's ends.
  double bar_draw_left() const;
  double bar_draw_right() const;

  double slider_width = 280;
  double slider_x = 0;
  double min_value = 0, max_value = 80;
  bool is_drag = false;
  int slice_spr = KVL_NONE;

 private:
  // The touch area over the knob's whole travel, wherever the knob is.
  void PlaceTouchArea();
  int drag_touch_ = -1;
};
