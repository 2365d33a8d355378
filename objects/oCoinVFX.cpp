/*
 * Flies an icon from a pickup's place to a HUD widget. FlyingIcon holds the whole flight, while
 * the subclasses give it a sprite, a target and a punch. Target is asked twice: at creation for
 * the end point, which then stays fixed, and on arrival, since the widget may have gone by then.
 */
#include "objects/oCoinVFX.h"

#include "core/audio_fn.h"
#include "core/helper_fn.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "ui/ui_element_fn.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Number_Time.h"

ENG_REGISTER(FlyingIcon);
ENG_REGISTER(oCoinVFX);
ENG_REGISTER(oClockVFX_2);

void pickup_view_origin(double* x, double* y) {
  eng::World& w = eng::World::Current();
  if (const oCam* cam = w.First<oCam>()) {
    *x = cam->view_x;
    *y = cam->view_y;
  } else {
    *x = w.graphics().view_x();
    *y = w.graphics().view_y();
  }
}

void FlyingIcon::OnCreate() {
  init_timestamp = world().clock().LocalMs();
  image_speed = 0;
  image_index = 0;
  // Once, at creation: from here on the icon lives in interface coordinates.
  double vx = 0, vy = 0;
  pickup_view_origin(&vx, &vy);
  // xstart moves too, as the flight eases from it: room x 500 under a view at 120 starts at 380.
  x = xstart = x - vx;
  y = ystart = y - vy;
  if (const eng::Instance* t = Target()) {
    target_x = t->x;
    target_y = t->y;
  }
}

void FlyingIcon::OnEarlyUpdate() {
  const double t = world().clock().LocalMs() - init_timestamp;
  if (t < anim_time) {
    // At 300 of 600 ms p is 0.5: x is halfway, while y under the quartic ease-in has covered
    // 0.0625 of its way.
    const double p = clamp01(t / anim_time);
    x = twerp(EASE_LINEAR, xstart, target_x, p);
    y = twerp(YEasing(), ystart, target_y, p);
    return;
  }
  // A target gone meanwhile is skipped.
  eng::Instance* target = Target();
  world().Destroy(this);
  if (target) Punch(*target);
}

void FlyingIcon::OnDraw() {
  eng::Graphics& g = world().graphics();
  confirm_ui_surface0();
  if (ui_surface().empty() || !g.SetTarget(ui_surface()[0])) return;
  g.DrawSprite(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend,
               image_alpha);
  g.ResetTarget();
}

void oCoinVFX::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_icon_gold_s");
  FlyingIcon::OnCreate();
  try_play_sfx(SFX_COIN);
}

eng::Instance* oCoinVFX::Target() const {
  return world().First<oGold_display>();
}

void oCoinVFX::Punch(eng::Instance& target) {
  // The cast is unchecked; it holds because Target returns this same type, so change both
  // together.
  static_cast<oGold_display&>(target).DoPunch();
}

void oClockVFX_2::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_icon_clock");
  FlyingIcon::OnCreate();
}

eng::Instance* oClockVFX_2::Target() const {
  return world().First<oUI_Display_Number_Time>();
}

void oClockVFX_2::Punch(eng::Instance& target) {
  static_cast<oUI_Display_Number_Time&>(target).DoPunch();
}
