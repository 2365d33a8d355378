/*
 * Plays the feedback for a clock at the spot where it was created. OnCreate looks up sprites,
 * label and font, makes the spark emitter and spawns the flying icon. OnEarlyUpdate then drives
 * the timer, rise, sparks and box, and OnPreDraw turns the risen position into the label's place,
 * which OnDraw uses. The number is drawn at room coordinates, the label into UI surface 1.
 */
#include "objects/oClockVFX.h"

#include "core/art.h"
#include "core/audio_fn.h"
#include "core/init.h"
#include "core/l10n.h"
#include "engine/world.h"
#include "objects/oCoinVFX.h"
#include "ui/ui_element_fn.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(oClockVFX);

void oClockVFX::OnCreate() {
  eng::Graphics& g = world().graphics();
  sprite_index = g.FindSprite("s_icon_clock_effect");
  spr_idx_item = sprite_index;
  spr_idx_box = art::kBoxOpening;
  sprite_index = spr_idx_box;
  image_index = 0;
  _part_collect_time_pt = PT_COLLECT_RISE;
  eng::Particles& ps = world().particles();
  _part_collect_time_pe = ps.CreateEmitter(particles_fn().app_ps0);
  ps.SetRegion(_part_collect_time_pe, xstart - 30, xstart + 30, ystart - 30, ystart + 30);
  const eng::Value label = l10n_get_string(0, text_key);
  _text = label.IsText() ? label.AsText() : std::string();
  const FontChoice f = get_font(0);
  _font = f.font;
  _scale = f.scale;
  world().Create<oClockVFX_2>(x, y, -200);
  try_play_sfx(SFX_COLLECT);
}

void oClockVFX::OnEarlyUpdate() {
  ++frame_elapsed;
  // Microseconds to seconds, so the end follows elapsed time while the rise and sparks count
  // frames.
  anim_timer += world().delta_time_us() / 1e6;
  if (anim_timer >= anim_time) {
    world().Destroy(this);
    return;
  }
  y -= 1;
  // From the start point, not the risen one.
  if (frame_elapsed % 5 == 0) {
    world().particles().Burst(_part_collect_time_pe, pt_handle(_part_collect_time_pt), 1);
  }
  // The box plays once and holds on its last frame.
  const eng::Graphics& g = world().graphics();
  if (const eng::SpriteDef* box = g.sprite(spr_idx_box)) {
    const double last = box->frames - 1;
    if (image_index < last) {
      image_index += eng::AnimationStep(*box, 1, world().game_speed());
      if (image_index > last) image_index = last;
    }
  }
}

void oClockVFX::OnPreDraw() {
  double vx = 0, vy = 0;
  pickup_view_origin(&vx, &vy);
  const double s = ruq_globals().display_scale;
  // Room to display pixels: x 300, view 100, offset 22 and scale 2 give 444. The camera composes
  // surface 1 unscaled, so the scale must go in here.
  _label_x = (x - vx + _text_offset_x) * s;
  _label_y = (y - vy + _text_offset_y) * s;
}

void oClockVFX::OnDraw() {
  eng::Graphics& g = world().graphics();
  // The box vanishes once its index reaches the last frame: of 8 frames, it shows below 7.
  if (image_index < g.SpriteFrames(spr_idx_box) - 1) {
    g.DrawSprite(spr_idx_box, image_index, xstart, ystart);
  }
  g.SetHAlign(eng::HAlign::kCenter);
  g.SetVAlign(eng::VAlign::kTop);
  g.SetAlpha(image_alpha);
  // Outline before fill, so the fill lies on top.
  for (std::size_t i = 0; i < _number_font.size(); ++i) {
    if (!g.SetFont(_number_font[i])) continue;
    g.SetColor(_number_color[i]);
    g.DrawText(x, y, _number_text);
  }
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetColor(eng::kWhite);
  g.SetAlpha(1);
  // Each way out from here sets vertical alignment back to top for the next drawer.
  if (_text.empty() || !g.SetFont(_font)) {
    g.SetVAlign(eng::VAlign::kTop);
    return;
  }
  confirm_ui_surface1();
  if (ui_surface().size() > 1 && g.SetTarget(ui_surface()[1])) {
    g.SetVAlign(eng::VAlign::kBottom);
    g.SetColor(eng::kBlack);
    g.DrawText(_label_x, _label_y, _text, _scale, _scale);
    g.SetColor(eng::kWhite);
    g.ResetTarget();
  }
  g.SetVAlign(eng::VAlign::kTop);
}

void oClockVFX::OnCleanUp() {
  world().particles().DestroyEmitter(_part_collect_time_pe);
  _part_collect_time_pe = KVL_NONE;
}
