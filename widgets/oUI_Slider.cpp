/*
 * Turns taps and drags into a knob position along a fixed bar and reports each set as an event
 * with a rounded value. Taps, drag moves and resets all pass through set_slider_x, which keeps the
 * knob offset, the touch area and the layout in step before it dispatches. A drag belongs to the
 * touch that started it until that touch ends.
 */
#include "widgets/oUI_Slider.h"

#include <algorithm>
#include <cmath>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Slider);

void oUI_Slider::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_slider_knob");
  oUI::OnCreate();
  slice_spr = ui_sprite("s_slider_bar");
  pressed_offset_y_max = 0;
  ClickHandler = [](oUI& self) {
    auto& s = static_cast<oUI_Slider&>(self);
    const eng::Input& in = s.world().input();
    for (int t = 0; t < eng::kMaxTouches; ++t) {
      if (!in.TouchPressed(t)) continue;
      // The touch is in interface pixels, so the bar's left end is taken off to get a position
      // along the travel.
      s.set_slider_x(in.GuiX(t) - s.bar_left());
      return;
    }
  };
  PlaceTouchArea();
  // From the knob sprite's top edge down over its height.
  if (const eng::SpriteDef* s = world().graphics().sprite(sprite_index)) {
    touch_area_y_offset = -s->yorigin;
    touch_area_h = s->height - s->yorigin;
  }
}

void oUI_Slider::set_slider_x(double position) {
  // A position that is not finite becomes 0, because clamp would let NaN through into the layout.
  slider_x = std::isfinite(position) ? std::clamp(position, 0.0, slider_width) : 0;
  ui_offset_x = slider_x;
  PlaceTouchArea();
  ui_relayout(*this);
  // The event goes out last, so a listener that reads the slider already sees the new position.
  eng::Value params = kvle_getEventParams();
  const int value = get_value();
  params.Set("value", value);
  params.Set("is_max", value == max_value);
  kvle_dispatchEvent(EV_SLIDER_CHANGED, params, oUI_Slider::StaticType(), this);
  kvle_releaseEventParams(params);
}

double oUI_Slider::bar_draw_left() const {
  const eng::SpriteDef* s = world().graphics().sprite(sprite_index);
  return x - slider_x - (s ? s->xorigin : 0);
}

double oUI_Slider::bar_draw_right() const {
  const eng::SpriteDef* s = world().graphics().sprite(sprite_index);
  return x - slider_x + slider_width + (s ? s->width - s->xorigin : 0);
}

void oUI_Slider::PlaceTouchArea() {
  // The travel, from the bar's left end; the base measures the right edge
  // from the position, not from the offset corner.
  touch_area_x_offset = -slider_x;
  // With a 280 px travel and the knob at 100, the offset is -100 and the width 180, which together
  // span the whole bar.
  touch_area_w = slider_width - slider_x;
}

int oUI_Slider::get_value() const {
  // Halfway, 140 of 280 px over a range of 0 to 80, gives 40; 1 px gives 0.29, which rounds to 0.
  return static_cast<int>(std::round((max_value - min_value) * slider_x / slider_width) +
                          min_value);
}

void oUI_Slider::OnUIStateChanged(int new_state) {
  // Hiding returns the knob to the left end, and this raises the change event too.
  if (new_state == UI_STATE_HIDDEN) reset();
}

void oUI_Slider::OnEarlyUpdate() {
  for (const eng::DragEvent& e : world().input().drags()) {
    if (e.phase == eng::DragPhase::kStart) {
      if (!is_drag && state == UI_STATE_ACTIVE && visible && TouchAreaHolds(e.x, e.y)) {
        is_drag = true;
        drag_touch_ = e.touch;
      }
      continue;
    }
    // Other fingers cannot move or end a drag they did not start.
    if (!is_drag || e.touch != drag_touch_) continue;
    // The end repeats a movement that a move has reported already.
    if (e.phase == eng::DragPhase::kMove) set_slider_x(slider_x + e.diff_x);
    if (e.phase == eng::DragPhase::kEnd) {
      is_drag = false;
      drag_touch_ = -1;
    }
    // A listener of the change event may have destroyed the slider, so the remaining drags are
    // left alone.
    if (!alive()) return;
  }
}

void oUI_Slider::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    // The bar is drawn before the base handles the event, so what the base draws lies over it.
    draw_3slice(slice_spr, bar_draw_left(), y - 4, bar_draw_right(), image_blend, image_alpha);
  }
  oUI::OnUserEvent(number);
}
