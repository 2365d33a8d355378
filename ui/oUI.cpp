/*
 * Drives a widget from its `state`: a request only changes that field, and the next update runs
 * the entry actions and then moves and fades the widget. Layout supplies the two ends of the
 * slide, the resting place and the offset to the hidden one. Drawing and text refresh go through
 * user events, so a child can replace or extend a single part; OnDraw picks the surface first, and
 * the event draws into whatever target is set.
 */
#include "ui/oUI.h"

#include <algorithm>
#include <cmath>

#include "core/helper_fn.h"
#include "core/kvle_events.h"
#include "engine/anim_curve.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"

ENG_REGISTER(oUI);

namespace {

// Progress of a transition of `length` seconds; a length of 0 is over at once,
// and a timer still in its delay has not begun.
double Progress(double timer, double length) {
  if (timer <= 0) return 0;
  return length > 0 ? clamp01(timer / length) : 1;
}

double Channel(const eng::AnimCurve& curve, const char* name, double p) {
  const eng::CurveChannel* c = curve.Channel(name);
  // A curve without this channel leaves that axis at its natural size.
  return c ? c->Sample(p) : 1;
}

}  // namespace

void oUI::OnCreate() {
  // The animation is held still; its speed is kept in start_image_speed for whoever wants to start
  // it.
  start_image_speed = image_speed;
  image_speed = 0;
  if (sprite_index >= 0) {
    width = world().graphics().SpriteWidth(sprite_index);
    height = world().graphics().SpriteHeight(sprite_index);
  }
  // The touch area starts as the sprite's size. A child that wants another sets it after this
  // call.
  touch_area_w = width;
  touch_area_h = height;
  image_alpha = 0;
  layer_name = layer;
  layer_depth_original = depth;
  Layout();
  // Recorded after the layout, so the first update does not take the starting place for a move.
  last_xstart = xstart;
  last_ystart = ystart;
  _number_angle = image_angle;
  // Texts that a child or the room's creation code sets are applied one
  // frame later.
  alarm[kTextRefreshAlarm] = 1;
}

void oUI::OnAlarm(int index) {
  if (index == kTextRefreshAlarm) world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
}

void oUI::Layout() {
  const eng::Graphics& g = world().graphics();
  const double gw = g.gui_width(), gh = g.gui_height();
  const double px = xstart, py = ystart;
  const int a = anchor == 9 ? 0 : anchor;
  // Anchors count row by row, so 5 is column 2 of row 1. The double modulo keeps the column within
  // 0 to 2 for a negative anchor as well, and a row outside the grid becomes the top one.
  const int column = ((a % 3) + 3) % 3, row = a < 0 || a > 8 ? 0 : a / 3;
  // Each column keeps the design distance to its own edge or to the middle. On an interface 800
  // wide, a design x of 500 stays 500 on the left, becomes 400 - (276 - 500) = 624 in the centre
  // and 800 - (552 - 500) = 748 on the right.
  const double cols[3] = {px, gw / 2 - (DESIGN_WIDTH / 2 - px), gw - (DESIGN_WIDTH - px)};
  const double rows[3] = {py, gh / 2 - (DESIGN_HEIGHT / 2 - py), gh - (DESIGN_HEIGHT - py)};
  x = cols[column] + ui_offset_x;
  y = rows[row] + ui_offset_y;
  active_pos = {x, y};
  // Offsets are relative to the resting place and end 100 pixels clear of the interface. For type
  // 1, y 50 and height 40 give -190, so the widget hides at -140 with its lower edge at -100.
  switch (inactive_offset_type) {
    case 1:
      inactive_offset = {0, -(y + height + 100)};
      break;
    case 2:
      inactive_offset = {0, gh - y + 100};
      break;
    case 3:
      inactive_offset = {-(x + width + 100), 0};
      break;
    case 4:
      inactive_offset = {gw - x + 100, 0};
      break;
    default:
      inactive_offset = {0, 0};
      break;
  }
  AfterSetPosition();
}

void oUI::SetUIOffset(double ox, double oy) {
  ui_offset_x = ox;
  ui_offset_y = oy;
  Layout();
}

void oUI::StartActiveScaleAnimation() {
  if (!eng::CurveRegistry::Find(active_scale_curve)) return;
  curr_active_curve = active_scale_curve;
  // The start lies in the future by the delay; until then the clamped progress is 0 and the
  // curve's first value holds.
  active_anim_ts = world().clock().LocalMs() + time_delay * 1000;
}

void oUI::OnUpdate() {
  // 1. The machine: entry actions first, in the first update that sees a state.
  if (state != last_state) {
    const int entered = state;
    // Noted before the hook and the event run, so if either changes `state` again, the new state
    // gets its own entry actions in the next update.
    last_state = entered;
    OnUIStateChanged(entered);
    // The state number doubles as the event id, so the UI_STATE_ and EV_UI_ constants must keep
    // matching values.
    kvle_dispatchEvent(entered, {}, oUI::StaticType(), this);
    if (entered == UI_STATE_DEACTIVATING) timer = 0;
    if (entered == UI_STATE_ACTIVATING) {
      StartActiveScaleAnimation();
      // A negative timer is the delay: with 0.3 s of delay and a length of 0.5 s, progress stays 0
      // for 0.3 s and reaches 1 at 0.8 s.
      timer = -time_delay;
    }
  }
  const double dt = world().delta_time_us() / 1e6;
  const double hidden_x = active_pos[0] + inactive_offset[0];
  const double hidden_y = active_pos[1] + inactive_offset[1];
  switch (state) {
    case UI_STATE_ACTIVE:
      x = active_pos[0];
      y = active_pos[1] + pressed_offset_y;
      image_alpha = max_image_alpha;
      break;
    case UI_STATE_HIDDEN:
      x = hidden_x;
      y = hidden_y;
      image_alpha = 0;
      break;
    case UI_STATE_DEACTIVATING: {
      timer += dt;
      const double t = Progress(timer, deactive_time_len);
      // Only the alpha changes here; the jump to the hidden place comes with the next update, when
      // the widget is no longer drawn.
      image_alpha = twerp(deactivate_alpha_ease, max_image_alpha, 0, t);
      if (t >= 1) state = UI_STATE_HIDDEN;
      break;
    }
    case UI_STATE_ACTIVATING: {
      timer += dt;
      const double t = Progress(timer, active_time_len);
      x = twerp(activate_ease, hidden_x, active_pos[0], t);
      y = twerp(activate_ease, hidden_y, active_pos[1], t);
      image_alpha = twerp(activate_alpha_ease, 0, max_image_alpha, t);
      if (t >= 1) state = UI_STATE_ACTIVE;
      break;
    }
    default:
      break;
  }
  // 2. The pop-in curve, from the activation plus its delay.
  if (curr_active_curve != KVL_NONE) {
    const eng::AnimCurve* curve = eng::CurveRegistry::Find(curr_active_curve);
    const double p = curve && active_anim_tl > 0
                         ? clamp01((world().clock().LocalMs() - active_anim_ts) / active_anim_tl)
                         : 1;
    // Progress below 1 implies that the curve was found, so it can be dereferenced here.
    if (p < 1) {
      image_xscale = Channel(*curve, "x", p);
      image_yscale = Channel(*curve, "y", p);
    } else {
      image_xscale = image_yscale = 1;
      curr_active_curve = KVL_NONE;
    }
  }
  // 3. The press dip.
  if (pressed_offset_y != 0) {
    _pressed_timer += dt;
    if (_pressed_timer > _pressed_time_length) pressed_offset_y = _pressed_timer = 0;
  }
  // 4. A moved placement lays the widget out again.
  if (xstart != last_xstart || ystart != last_ystart) {
    // This puts x and y at the new resting place whatever the state; the switch above places the
    // widget by its state again in the next update.
    Layout();
    last_xstart = xstart;
    last_ystart = ystart;
  }
  // 5. The number text's font list is counted once it has a text.
  if (_number_text && _number_font_num == 0) {
    _number_font_num = static_cast<int>(_number_font.size());
  }
}

bool oUI::TouchAreaHolds(double px, double py) const {
  const double left = x + touch_area_x_offset, top = y + touch_area_y_offset;
  if (touch_area_is_circular) {
    const double cx = left + touch_area_w / 2, cy = top + touch_area_h / 2;
    const double r = std::min(touch_area_w, touch_area_h) / 2;
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
  }
  // The offset moves the left and top edges only: with x 100, an offset of 10 and a width of 50,
  // the area runs from 110 to 150.
  return px >= left && px <= x + touch_area_w && py >= top && py <= y + touch_area_h;
}

void oUI::OnDraw() {
  if (state == UI_STATE_HIDDEN) return;
  eng::Graphics& g = world().graphics();
  const eng::Color blend = is_disabled ? blend_disabled : blend_normal;
  // Set around the user event so that a child's own drawing can use the greyed colour too, then
  // put back to white.
  image_blend = blend;
  confirm_ui_surface0();
  if (ui_surface().size() > 0 && g.SetTarget(ui_surface()[0])) {
    world().RunUserEvent(this, UI_USER_DRAW_SPRITE);
    g.ResetTarget();
  }
  image_blend = eng::kWhite;
  if (!_text) return;
  image_blend = blend;
  confirm_ui_surface1();
  if (ui_surface().size() > 1 && g.SetTarget(ui_surface()[1])) {
    world().RunUserEvent(this, UI_USER_DRAW_TEXT);
    g.ResetTarget();
  }
  image_blend = eng::kWhite;
}

void oUI::DrawOwnSprite() {
  eng::Graphics& g = world().graphics();
  if (sprite_index >= 0) {
    // The position is rounded to whole pixels and the angle is fixed at 0; the creation angle is
    // passed on to the number text instead.
    g.DrawSprite(sprite_index, image_index, std::round(x + spr_offset_x),
                 std::round(y + spr_offset_y), image_xscale, image_yscale, 0, image_blend,
                 image_alpha);
  }
  draw_number_text();
  if (is_debug) DrawTouchArea();
}

void oUI::DrawTouchArea() {
  eng::Graphics& g = world().graphics();
  // The colour and alpha in use are put back afterwards, so the debug outline does not tint what
  // is drawn next.
  const eng::Color color = g.color();
  const double alpha = g.alpha();
  g.SetColor(eng::MakeColor(255, 0, 0));
  g.SetAlpha(1);
  const double left = x + touch_area_x_offset, top = y + touch_area_y_offset;
  if (touch_area_is_circular) {
    g.DrawCircle(left + touch_area_w / 2, top + touch_area_h / 2,
                 std::min(touch_area_w, touch_area_h) / 2, true);
  } else {
    g.DrawRect(left, top, x + touch_area_w, y + touch_area_h, true);
  }
  g.SetColor(color);
  g.SetAlpha(alpha);
}

void oUI::OnUserEvent(int number) {
  switch (number) {
    case UI_USER_LAYOUT:
      Layout();
      break;
    case UI_USER_DRAW_SPRITE:
      DrawOwnSprite();
      break;
    case UI_USER_DRAW_TEXT:
      DrawOwnText();
      break;
    case UI_USER_REFRESH_TEXT:
      RefreshText();
      break;
    case UI_USER_RESIZE:
      // Sent as an event instead of a direct call, so a child's own refresh runs as well.
      world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
      break;
    default:
      break;
  }
}

void oUI::OnRoomStart() {
  if (!layer_name.empty() && layer_depth_offset != 0) {
    const eng::Layer* l = world().FindLayer(layer_name);
    // A layer at depth 100 with an offset of -5 gives 95. If the layer is not found, the depth
    // from creation serves as the base.
    depth = (l ? l->depth : layer_depth_original) + layer_depth_offset;
  }
}

// Asking for what is already under way changes nothing. A hidden widget switched on and off again
// between two updates raises no event, since the machine compares only with the last state it saw.
void ui_element_toggle_active(oUI& w, bool on) {
  if (on) {
    if (w.state == UI_STATE_HIDDEN)
      w.state = UI_STATE_ACTIVATING;
    else if (w.state == UI_STATE_DEACTIVATING)
      w.state = UI_STATE_ACTIVE;
  } else {
    if (w.state == UI_STATE_ACTIVE)
      w.state = UI_STATE_DEACTIVATING;
    else if (w.state == UI_STATE_ACTIVATING)
      w.state = UI_STATE_HIDDEN;
  }
}

void ui_element_toggle_active(bool on) {
  eng::Instance* self = eng::World::Current().self();
  if (self && self->Is<oUI>()) ui_element_toggle_active(*static_cast<oUI*>(self), on);
}
