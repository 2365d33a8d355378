/*
 * Holds a body back for its warning time and then switches it on once, with sprite, eyes, sound
 * and shake. OnLateUpdate drives this: during the warning it returns before the base update, and
 * afterwards it also moves the eyes. SetEnemyObjState picks the entries of the per-state lists
 * that UpdateEnemyEyes and OnDraw then read. The body keeps its eyes by id and destroys them along
 * with itself.
 */
#include "hostiles/oWarnedCircle.h"

#include "core/art.h"
#include "core/audio_fn.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "hostiles/oEnemyEye.h"
#include "net/knet_tables.h"
#include "objects/oCam.h"

ENG_REGISTER(oWarnedCircle);

namespace {
// A configuration key that warned bodies set to 20 and that travels with them;
// nothing reads it.
constexpr int kWarnedKey = 10;
}  // namespace

void oWarnedCircle::OnCreate() {
  oObstacle::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_obstacle");
  SetPatternConfig(CFG_WARN_TIME, 1000);
  SetPatternConfig(CFG_LIFETIME, 3500);
  SetPatternConfig(kWarnedKey, 20);
  // Null until the effects exist.
  vfx_object_idx = eng::TypeRegistry::Find("oEnemyExplosionVFX");
  vfx_pts = std::vector<int>{PT_BURST_LIME};
  _act_margin_x = 1000;
  _act_margin_y = 1000;
}

int oWarnedCircle::ConfiguredSprite() const {
  const double id = GetPatternConfig(CFG_SPRITE, -1);
  return id < 0 ? art::kWarned : knet_sprite_index(WireInt(id));
}

void oWarnedCircle::OnLateUpdate() {
  // The warning counts on the body's own clock, so a paused body stays hidden
  // for the paused time too; meanwhile it neither ends nor leaves the field.
  if (GetCurrTimestamp() <= init_timestamp + GetPatternConfig(CFG_WARN_TIME, 1000)) {
    _active = false;
    return;
  }
  _active = true;
  if (!_active_toggled) {
    _active_toggled = true;
    image_index = 0;
    eng::Graphics& g = world().graphics();
    const int base = ConfiguredSprite();
    const int body = g.FindSprite(g.SpriteName(base) + "_body");
    sprite_index = mask_index = body != eng::kNoSprite ? body : base;
    // Comes before the eyes are made because it can replace _eye_offset_list, whose length decides
    // how many eyes there are.
    if (_b_color_state_list) SetEnemyObjState(_state);
    CreateEnemyEyes();
    ActivateAfterWarning();
  }
  UpdateEnemyEyes();
  oObstacle::OnLateUpdate();
}

void oWarnedCircle::OnDraw() {
  if (!_active) return;
  eng::Graphics& g = world().graphics();
  const int spr = DrawnSprite();
  DrawShadow(spr, image_alpha);
  if (b_color && f_color) {
    std::vector<eng::ColorReplacement> pairs;
    for (std::size_t k = 0; k < 3; ++k) {
      pairs.push_back({ToColor((*f_color)[k]), 1, ToColor((*b_color)[k]), 1});
    }
    g.SetReplaceColors(pairs);
    g.DrawSprite(spr, image_index, x, y, image_xscale, image_yscale, image_angle, eng::kWhite, 1);
    g.ResetReplaceColors();
  } else {
    g.DrawSprite(spr, image_index, x, y, image_xscale, image_yscale, image_angle, image_blend,
                 image_alpha);
  }
}

void oWarnedCircle::OnDestroy() {
  _active = false;
  oObstacle::OnDestroy();
  if (_eye_list) {
    for (eng::InstanceId eye : *_eye_list) world().Destroy(eye);
    _eye_list.reset();
  }
}

void oWarnedCircle::CreateEnemyEyes() {
  const int spr = ConfiguredSprite();
  for (const auto& [dx, dy] : _eye_offset_list) {
    auto* eye = world().Create<oEnemyEye>(x + dx, y + dy, depth - 1);
    eye->_p_spr_id = spr;
    eye->_state = 0;
    if (_is_boss) eye->_shadow_y_offset = 4;
    // The list comes into being with the first eye, so a body without offsets has none and
    // UpdateEnemyEyes returns at once.
    if (!_eye_list) _eye_list.emplace();
    _eye_list->push_back(eye->id());
  }
}

void oWarnedCircle::UpdateEnemyEyes() {
  if (!_eye_list) return;
  for (std::size_t i = 0; i < _eye_list->size(); ++i) {
    auto* eye = world().Find<oEnemyEye>((*_eye_list)[i]);
    // A lost eye keeps its slot in the list, so the others stay matched to their own offsets and
    // scales.
    if (!eye) continue;
    if (i < _eye_offset_list.size()) {
      eye->x = x + _eye_offset_list[i][0];
      eye->y = y + _eye_offset_list[i][1];
    }
    eye->_state = _state;
    eye->image_xscale = i < _eye_image_xscale_list.size() ? _eye_image_xscale_list[i] : 1;
  }
}

void oWarnedCircle::SetEnemyObjState(int state) {
  _state = state;
  // The per-state lists have three entries. A state outside 0 to 2 is still stored and passed to
  // the eyes, but offsets, scales and colours stay as they were.
  if (state < 0 || state > 2) return;
  const auto s = static_cast<std::size_t>(state);
  if (_eye_state_offset_list) _eye_offset_list = (*_eye_state_offset_list)[s];
  if (_eye_state_image_xscale_list) _eye_image_xscale_list = (*_eye_state_image_xscale_list)[s];
  if (_b_color_state_list) b_color = (*_b_color_state_list)[s];
}

void oWarnedCircle::ActivateAfterWarning() {
  if (_active_sfx) try_play_sfx(*_active_sfx);
  if (_active_screen_shake) ScreenShake();
}
