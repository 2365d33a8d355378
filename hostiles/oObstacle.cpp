/*
 * Runs the shared life of a hazard: activation, drawing and death. OnLateUpdate sets _active once
 * the object's clock has passed init_timestamp, and OnDraw shows nothing before that. OnDestroy
 * settles the score first and then makes the effect, whether or not the hazard was ever active.
 */
#include "hostiles/oObstacle.h"

#include <cmath>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "objects/scoreboard_calls.h"
#include "widgets/oPartEmitter.h"

ENG_REGISTER(oObstacle);

std::uint32_t oObstacle::ToColor(const ShaderColor& c) {
  // Clamped before scaling, so 1.2 gives 255; 0.5 gives 127.5, which rounds to 128.
  auto byte = [](double f) { return static_cast<int>(std::lround(clamp01(f) * 255)); };
  return eng::MakeColor(byte(c.r), byte(c.g), byte(c.b));
}

void oObstacle::OnLateUpdate() {
  if (!_active && GetCurrTimestamp() > init_timestamp) _active = true;
  oObject::OnLateUpdate();
}

int oObstacle::DrawnSprite() const {
  eng::Graphics& g = world().graphics();
  if (sprite_index >= 0 && g.SpriteExists(sprite_index)) return sprite_index;
  return g.FindSprite("s_b_4x4");
}

void oObstacle::DrawShadow(int spr, double alpha) {
  world().graphics().DrawSprite(spr, image_index, x, y + _shadow_y_offset, image_xscale,
                                image_yscale, image_angle, eng::kBlack, alpha);
}

void oObstacle::OnDraw() {
  if (!_active) return;
  eng::Graphics& g = world().graphics();
  const int spr = DrawnSprite();
  DrawShadow(spr, 1);
  if (b_color) {
    // White takes the fill and the 204 grey takes the border. The replacement is state of the
    // graphics object, so it is reset after the draw to keep later sprites from being recoloured.
    g.SetReplaceColors({{eng::kWhite, 1, ToColor(b_color->fill), 1},
                        {eng::MakeColor(204, 204, 204), 1, ToColor(b_color->border), 1},
                        {eng::kBlack, 1, eng::kBlack, 1}});
    g.DrawSprite(spr, image_index, x, y, image_xscale, image_yscale, image_angle, eng::kWhite, 1);
    g.ResetReplaceColors();
  } else {
    g.DrawSprite(spr, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                 image_alpha);
  }
}

void oObstacle::OnDestroy() {
  if (_threat_level != 0 && point_in_screen_rect(x, y)) {
    const auto& calls = world().Get<ScoreboardCalls>();
    // A level of 2 adds 10 points, and -1 adds -5.
    if (calls.AddScore) calls.AddScore(5 * _threat_level);
  }
  oObject::OnDestroy();
  // Also off the field. Only an emitter takes the particle list.
  if (!vfx_object_idx) return;
  if (vfx_pts) {
    create_effect_with_types(*vfx_object_idx, x, y, depth, *vfx_pts);
  } else {
    world().Create(*vfx_object_idx, x, y, depth);
  }
}
