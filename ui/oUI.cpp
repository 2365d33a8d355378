#include "ui/oUI.h"

#include <cmath>

#include "core/helper_fn.h"
#include "core/kvle_events.h"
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

}  // namespace

void oUI::OnCreate() {
  start_image_speed = image_speed;
  image_speed = 0;
  if (sprite_index >= 0) {
    width = world().graphics().SpriteWidth(sprite_index);
    height = world().graphics().SpriteHeight(sprite_index);
  }
  image_alpha = 0;
  layer_name = layer;
  layer_depth_original = depth;
  Layout();
  last_xstart = xstart;
  last_ystart = ystart;
}

void oUI::Layout() {
  const eng::Graphics& g = world().graphics();
  const double gw = g.gui_width(), gh = g.gui_height();
  const double px = xstart, py = ystart;
  const int a = anchor == 9 ? 0 : anchor;
  const int column = ((a % 3) + 3) % 3, row = a < 0 || a > 8 ? 0 : a / 3;
  const double cols[3] = {px, gw / 2 - (DESIGN_WIDTH / 2 - px), gw - (DESIGN_WIDTH - px)};
  const double rows[3] = {py, gh / 2 - (DESIGN_HEIGHT / 2 - py), gh - (DESIGN_HEIGHT - py)};
  x = cols[column] + ui_offset_x;
  y = rows[row] + ui_offset_y;
  active_pos = {x, y};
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

void oUI::OnUpdate() {
  if (state != last_state) {
    const int entered = state;
    last_state = entered;
    OnUIStateChanged(entered);
    kvle_dispatchEvent(entered, {}, oUI::StaticType(), this);
    if (entered == UI_STATE_DEACTIVATING) timer = 0;
    if (entered == UI_STATE_ACTIVATING) timer = -time_delay;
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
  if (xstart != last_xstart || ystart != last_ystart) {
    Layout();
    last_xstart = xstart;
    last_ystart = ystart;
  }
}

void oUI::OnDraw() {
  if (state == UI_STATE_HIDDEN) return;
  eng::Graphics& g = world().graphics();
  image_blend = is_disabled ? blend_disabled : blend_normal;
  confirm_ui_surface0();
  if (!ui_surface().empty() && g.SetTarget(ui_surface()[0])) {
    world().RunUserEvent(this, UI_USER_DRAW_SPRITE);
    g.ResetTarget();
  }
  image_blend = eng::kWhite;
}

void oUI::DrawOwnSprite() {
  if (sprite_index < 0) return;
  world().graphics().DrawSprite(sprite_index, image_index, std::round(x + spr_offset_x),
                                std::round(y + spr_offset_y), image_xscale, image_yscale, 0,
                                image_blend, image_alpha);
}

void oUI::OnUserEvent(int number) {
  switch (number) {
    case UI_USER_LAYOUT:
      Layout();
      break;
    case UI_USER_DRAW_SPRITE:
      DrawOwnSprite();
      break;
    case UI_USER_RESIZE:
      world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
      break;
    default:
      break;
  }
}

void oUI::OnRoomStart() {
  if (!layer_name.empty() && layer_depth_offset != 0) {
    const eng::Layer* l = world().FindLayer(layer_name);
    depth = (l ? l->depth : layer_depth_original) + layer_depth_offset;
  }
}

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
