/*
 * Animates and draws the pieces of a lottery scene. The glass drifts by itself, while the boxes
 * and the spotlight wait for a Do method, which sets flags and a start time; the updates turn
 * elapsed time into offsets, scales and alphas that the draw events use. The falling box runs its
 * fall, scale-up, bounce and settle on one shared clock, so these stages must be started one after
 * another. The handle and coin effects draw into UI surface 0 and destroy themselves when done.
 */
#include "widgets/oImg_Lottery.h"

#include <algorithm>
#include <cmath>

#include "core/audio_fn.h"
#include "core/draw_fn.h"
#include "core/helper_fn.h"
#include "core/twerp.h"
#include "engine/anim_curve.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oImg_Lottery_piece);
ENG_REGISTER(oImg_Lottery_machine);
ENG_REGISTER(oImg_Lottery_2);
ENG_REGISTER(oImg_Lottery_box);
ENG_REGISTER(oImg_Lottery_box2);
ENG_REGISTER(oImg_Lottery_box_fall);
ENG_REGISTER(oImg_spotlight);
ENG_REGISTER(oHandleVFX_lottery);
ENG_REGISTER(oCoinVFX_lottery);

namespace {

double Now(const eng::Instance& i) {
  return i.world().clock().LocalMs();
}
double Dt(const eng::Instance& i) {
  return i.world().delta_time_us() / 1e6;
}

// Into UI surface 0, wherever the instance draws from.
template <class F>
void IntoUi0(eng::Instance& i, F draw) {
  // The surface is confirmed before it is used; if the list is still empty or the target cannot be
  // set, the drawing is skipped for this frame.
  confirm_ui_surface0();
  eng::Graphics& g = i.world().graphics();
  if (!ui_surface().empty() && g.SetTarget(ui_surface()[0])) {
    draw();
    g.ResetTarget();
  }
}

}  // namespace

void oImg_Lottery_piece::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  anchor = 4;
  inactive_offset_type = 1;
  // Laid out last, so that the layout works with the anchor and offset type set just above.
  ui_relayout(*this);
}

void oImg_Lottery_machine::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_lottery_machine");
  oImg_Lottery_piece::OnCreate();
}

// --- The glass window.

void oImg_Lottery_2::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_lottery_glass");
  oImg_Lottery_piece::OnCreate();
}

void oImg_Lottery_2::OnUpdate() {
  oImg_Lottery_piece::OnUpdate();
  _time_elapsed += Dt(*this);
  // The drift is rounded to whole pixels: after 1.3 s at 16 px/s it is 20.8, used as 21.
  _offset_v = std::round(_time_elapsed * _spd);
  for (int i = 0; i < _row_num; ++i) {
    // Each row wraps after 26 * 4 = 104 px. The row that starts at 78 is back at 0 once the drift
    // reaches 26.
    _row_offset_y_curr[i] = std::fmod(_row_offset_y_start[i] + _offset_v, _d_r * _row_num);
    // The sideways drift wraps at one column width, so at 40 px each mark lands where its
    // right-hand neighbour started and the pattern carries on.
    _row_offset_x_curr[i] = _row_offset_x_start[i] + std::fmod(_offset_v, _d_c);
  }
}

void oImg_Lottery_2::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oImg_Lottery_piece::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  const eng::SpriteDef* s = g.sprite(sprite_index);
  if (!s) return;
  // Made on the first draw and again whenever the surface no longer exists, as surfaces can be
  // lost.
  if (!g.SurfaceExists(surf)) surf = g.CreateSurface(s->width, s->height);
  if (g.SetTarget(surf)) {
    g.Clear(eng::kBlack, 0);
    g.DrawSprite(sprite_index, 0, s->xorigin, s->yorigin, image_xscale, image_yscale, image_angle,
                 eng::kWhite, image_alpha);
    // The marks show only where the glass has coverage.
    g.SetAlphaWrite(false);
    const int mark = ui_sprite("s_lottery_question");
    const double sx = s->xorigin - 60, sy = s->yorigin + 30;
    for (int i = 0; i < _row_num; ++i) {
      for (int k = 0; k < _column_num; ++k) {
        // The row offset is subtracted from y, so the marks rise while they drift to the right.
        g.DrawSprite(mark, 0, sx + _row_offset_x_curr[i] + k * _d_c, sy - _row_offset_y_curr[i],
                     0.5, 0.5, 0, eng::kWhite, image_alpha);
      }
    }
    // Back on before the strip is drawn, so that the strip writes its own alpha to the surface.
    g.SetAlphaWrite(true);
    g.SetColor(eng::MakeColor(70, 108, 114));
    g.SetAlpha(image_alpha);
    g.DrawRect(0, s->yorigin - 4, s->width, s->yorigin);
    g.SetColor(eng::kWhite);
    g.SetAlpha(1);
    g.ResetTarget();
  }
  // The glass was drawn at its origin inside the surface, so taking the origin off here puts it at
  // x, y.
  if (g.SurfaceExists(surf)) g.DrawSurface(surf, x - s->xorigin, y - s->yorigin);
}

void oImg_Lottery_2::OnCleanUp() {
  eng::Graphics& g = world().graphics();
  if (g.SurfaceExists(surf)) g.FreeSurface(surf);
  surf = KVL_NONE;
}

// --- Boxes.

void oImg_Lottery_box::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_lottery_box");
  oImg_Lottery_piece::OnCreate();
  // Two seconds' worth of frames: a game speed of 60 gives 120.
  _shake_length = world().game_speed() * 2;
}

void oImg_Lottery_box::OnEarlyUpdate() {
  if (_shake_remain > 0) {
    eng::Random& r = world().cosmetic_random();
    _shake_xoff = r.Range(-_shake_remain, _shake_remain);
    _shake_yoff = r.Range(-_shake_remain, _shake_remain);
    // The remaining amount is also the amplitude, so the shake fades as it runs. From 4, with a
    // length of 120, it loses 1/30 per frame and ends after about 120 frames.
    _shake_remain = std::max(0.0, _shake_remain - 4 / _shake_length);
  } else {
    _shake_xoff = _shake_yoff = 0;
  }
}

void oImg_Lottery_box::DrawBox(double bx, double by, double xs, double ys, double angle) {
  eng::Graphics& g = world().graphics();
  // Three template colours are mapped: white and black keep their colour, and the grey 204 becomes
  // the box colour. Each one takes the alpha of the instance.
  g.SetReplaceColors({{eng::kWhite, 1, eng::kWhite, image_alpha},
                      {eng::MakeColor(204, 204, 204), 1, _color_rgb, image_alpha},
                      {eng::kBlack, 1, eng::kBlack, image_alpha}});
  g.DrawSprite(sprite_index, 0, bx, by, xs, ys, angle, image_blend, image_alpha);
  // The replacement is graphics state and would carry over to later draws if it were not reset.
  g.ResetReplaceColors();
}

void oImg_Lottery_box::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oImg_Lottery_piece::OnUserEvent(number);
  DrawBox(x + _shake_xoff, y + _shake_yoff, image_xscale, image_yscale, image_angle);
}

void oImg_Lottery_box_fall::OnCreate() {
  oImg_Lottery_box::OnCreate();
  inactive_offset_type = 0;
  deactive_time_len = 0.2;
  w_sprite_index = ui_sprite("s_lottery_box_white");
  // Laid out again because the offset type has changed since the base class did its layout.
  ui_relayout(*this);
  Reset();
}

void oImg_Lottery_box_fall::PickColor() {
  // The cosmetic generator is used, as for the shake, since the colour is for show.
  _color_rgb = _colors[world().cosmetic_random().Index(_colors.size())];
}

// Puts every stage flag, the pose and both clocks back to idle, hides the box and picks a new
// colour. It does not touch the shake fields.
void oImg_Lottery_box_fall::Reset() {
  anim_ts = KVL_NONE;
  anim_tl = 800;
  _x_offset = 0;
  _y_offset_start = _y_offset = -63;
  _y_offset_end = -47;
  _do_anim_fall = _do_scale_up = _do_bounce = _do_settle = _reset_box_position = false;
  _do_fade_white = false;
  _curr_xscale = _curr_yscale = 1;
  _curr_angle = 0;
  box_xscale = box_yscale = 1;
  box_angle = 0;
  w_image_alpha = 0;
  w_image_ts = 0;
  w_image_tl = 800;
  visible = false;
  PickColor();
}

// Shows the box 63 px above its place and starts the fall. It leaves anim_tl alone, so after Reset
// the fall takes 800 ms.
void oImg_Lottery_box_fall::DoBoxFall() {
  visible = true;
  _do_anim_fall = true;
  anim_ts = Now(*this);
  _y_offset = -63;
  PickColor();
}

// Ends the fall even if it is still running and puts the box on its landing spot, from which the
// scale-up starts.
void oImg_Lottery_box_fall::DoBoxScaleUp() {
  _do_anim_fall = false;
  _y_offset = 0;
  _do_scale_up = true;
  anim_ts = Now(*this);
  anim_tl = 800;
}

// Takes over from the scale-up, so the raised offset is set outright in case that stage had not
// finished.
void oImg_Lottery_box_fall::DoBoxBounce() {
  _do_scale_up = false;
  _y_offset = _y_offset_end;
  _do_bounce = true;
  anim_ts = Now(*this);
  anim_tl = 2000;
}

// Stores the pose of this moment, whatever point of the bounce it is, so that the settle starts
// from it without a jump.
void oImg_Lottery_box_fall::StopBoxBounce() {
  _do_bounce = false;
  _do_settle = true;
  anim_ts = Now(*this);
  anim_tl = 300;
  _curr_xscale = box_xscale;
  _curr_yscale = box_yscale;
  _curr_angle = box_angle;
}

// The settle and the fade run side by side, so the fade has a start time of its own.
void oImg_Lottery_box_fall::DoFadeWhite() {
  StopBoxBounce();
  _do_fade_white = true;
  w_image_ts = Now(*this);
}

void oImg_Lottery_box_fall::OnUpdate() {
  oImg_Lottery_box::OnUpdate();
  if (state == UI_STATE_HIDDEN) visible = false;
  const double now = Now(*this);
  // Progress of the current stage from 0 to 1. With no start time it counts as finished; 200 ms
  // into an 800 ms stage it is 0.25.
  const double p = anim_ts == KVL_NONE ? 1 : std::clamp((now - anim_ts) / anim_tl, 0.0, 1.0);
  if (_do_anim_fall && _y_offset != 0) {
    _y_offset = p >= 1 ? 0 : twerp(EASE_OUT_BOUNCE, -63, 0, p);
    if (p >= 1) _do_anim_fall = false;
  }
  // The flag stays set after the end, so the box is held at scale 3 until the bounce begins.
  if (_do_scale_up && visible) {
    _y_offset = twerp(EASE_OUT_BACK, 0, _y_offset_end, p);
    box_xscale = box_yscale = twerp(EASE_OUT_BACK, 1, 3, p);
    if (p >= 1) {
      _y_offset = _y_offset_end;
      box_xscale = box_yscale = 3;
    }
  }
  if (_do_bounce) {
    const eng::AnimCurve* c = eng::CurveRegistry::Find("ac_lottery_box_bounce");
    // At the end of the curve the box takes its rest pose for one frame and the clock restarts,
    // which makes the bounce loop. Without the curve it stays at rest.
    if (p < 1 && c) {
      box_xscale = c->Channel("x")->Sample(p);
      box_yscale = c->Channel("y")->Sample(p);
      box_angle = c->Channel("angle")->Sample(p);
    } else {
      box_xscale = box_yscale = 3;
      box_angle = 0;
      anim_ts = now;
    }
  }
  if (_do_settle) {
    box_xscale = twerp(EASE_OUT_SINE, _curr_xscale, 3, p);
    box_yscale = twerp(EASE_OUT_SINE, _curr_yscale, 3, p);
    box_angle = twerp(EASE_OUT_SINE, _curr_angle, 0, p);
    if (p >= 1) _do_settle = false;
  }
  if (_do_fade_white) {
    const double w = std::clamp((now - w_image_ts) / w_image_tl, 0.0, 1.0);
    // Full white is held after the fade, because the flag stays set until Reset.
    w_image_alpha = w >= 1 ? 1 : twerp(EASE_OUT_SINE, 0, 1, w);
  }
}

void oImg_Lottery_box_fall::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oImg_Lottery_box::OnUserEvent(number);
  const double bx = x + _x_offset, by = y + _y_offset;
  DrawBox(bx, by, box_xscale, box_yscale, box_angle);
  if (_do_fade_white && w_sprite_index >= 0) {
    // Drawn with the same position, scale and angle as the box, so the white shape covers it
    // exactly while the pose is still settling.
    world().graphics().DrawSprite(w_sprite_index, 0, bx, by, box_xscale, box_yscale, box_angle,
                                  eng::kWhite, w_image_alpha);
  }
}

// --- The spotlight and the flash.

void oImg_spotlight::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_lottery_light");
  // Saved before any scaling, so that Reset can bring this scale back.
  org_image_scale = image_xscale;
  oUI::OnCreate();
  display_only = true;
  anchor = 4;
  layer_depth_offset = 1;
  is_activate_independent = true;
  inactive_offset_type = 0;
  deactive_time_len = 0.15;
  ui_relayout(*this);
  Reset();
}

// Sets the start time before it deactivates the spotlight, since the fade-out of the flash in
// OnUpdate is counted from it.
void oImg_spotlight::Reset() {
  do_scale_up = false;
  anim_ts = Now(*this);
  anim_tl = 1100;
  vw = world().graphics().gui_width();
  vh = world().graphics().gui_height();
  image_xscale = image_yscale = org_image_scale;
  ui_element_toggle_active(*this, false);
}

void oImg_spotlight::DoScaleUp() {
  do_scale_up = true;
  anim_ts = Now(*this);
}

void oImg_spotlight::OnUpdate() {
  oUI::OnUpdate();
  const double now = Now(*this);
  if (state == UI_STATE_HIDDEN) {
    v_alpha = 0;
    return;
  }
  if (state == UI_STATE_DEACTIVATING) {
    // Falls from 1 to 0 in 150 ms: 60 ms after the start it is 0.6.
    v_alpha = std::max(0.0, 1 - (now - anim_ts) / 150);
    return;
  }
  // Runs before the scale-up check, so the light turns whenever the spotlight is neither hidden
  // nor deactivating.
  light_angle += angle_spd * Dt(*this);
  if (do_scale_up) {
    const double p = std::clamp((now - anim_ts) / anim_tl, 0.0, 1.0);
    // The size and the white flash grow on the same progress, and both hold their end values of 12
    // and 1 until Reset.
    image_xscale = image_yscale = p >= 1 ? 12 : twerp(EASE_OUT_SINE, 1.3, 12, p);
    v_alpha = p >= 1 ? 1 : twerp(EASE_IN_SINE, 0, 1, p);
  }
}

void oImg_spotlight::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  if (state != UI_STATE_ACTIVE && state != UI_STATE_ACTIVATING) return;
  // Four copies a quarter turn apart make the full light. At 30 degrees per second the pattern
  // repeats every 3 seconds.
  for (int k = 0; k < 4; ++k) {
    world().graphics().DrawSprite(sprite_index, 0, x, y, image_xscale, image_yscale,
                                  light_angle + 90 * k, image_blend, image_alpha);
  }
}

void oImg_spotlight::OnDrawGui() {
  // Above everything, the composed interface surfaces included.
  if (state == UI_STATE_HIDDEN || v_alpha <= 0) return;
  eng::Graphics& g = world().graphics();
  g.SetColor(eng::kWhite);
  g.SetAlpha(v_alpha);
  g.DrawRect(0, 0, vw, vh);
  // The alpha is shared drawing state, so it goes back to 1 for whatever is drawn next.
  g.SetAlpha(1);
}

// --- Effects.

void oHandleVFX_lottery::OnCreate() {
  sprite_index = ui_sprite("s_lottery_handle");
  image_index = 0;
}

void oHandleVFX_lottery::OnUpdate() {
  const eng::SpriteDef* s = world().graphics().sprite(sprite_index);
  if (!s) return world().Destroy(this);
  // True marks the end of a pass. The frame goes back to 0 for the next one, and the second pass
  // ends the effect.
  if (eng::AdvanceAnimation(*s, image_index, 1, world().game_speed())) {
    image_index = 0;
    if (++_vfx_idx >= _vfx_times) world().Destroy(this);
  }
}

void oHandleVFX_lottery::OnDraw() {
  IntoUi0(*this, [&] { draw_sprite_rounded(sprite_index, image_index, x, y); });
}

void oCoinVFX_lottery::OnCreate() {
  sprite_index = ui_sprite("s_lottery_coin");
  image_speed = 0;
  init_timestamp = Now(*this);
  start_x = x;
  start_y = y;
  // The slot position is read once, so the coin does not follow a machine that moves later.
  world().ForEach<oImg_Lottery_machine>([&](oImg_Lottery_machine* m) {
    target_x = m->x + 61;
    target_y = m->y - 58;
  });
}

void oCoinVFX_lottery::OnEarlyUpdate() {
  const double t = Now(*this) - init_timestamp;
  if (t >= anim_time) return world().Destroy(this);
  const double p = t / anim_time;
  // x moves evenly while y starts slowly, which bends the path: halfway through, x has gone 1/2 of
  // its way and y 1/16.
  x = start_x + (target_x - start_x) * p;
  y = twerp(EASE_IN_QUART, start_y, target_y, p);
  // Frames 0 to 3 are shown for a quarter of the flight each; frame 4 is the end value, and the
  // coin is gone by then.
  image_index = std::floor(org_img_i + (target_img_i - org_img_i) * p);
}

void oCoinVFX_lottery::OnDestroy() {
  // OnEarlyUpdate destroys the coin on arrival, so the sound marks the landing.
  try_play_sfx(SFX_LOTTERY_COIN);
}

void oCoinVFX_lottery::OnDraw() {
  IntoUi0(*this, [&] { draw_sprite_rounded(sprite_index, image_index, x, y); });
}
