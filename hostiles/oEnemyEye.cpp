/*
 * Keeps an eye's sprite in step with _state, looking it up by name only when the state changes.
 */
#include "hostiles/oEnemyEye.h"

#include "engine/graphics.h"
#include "engine/world.h"

ENG_REGISTER(oEnemyEye);

void oEnemyEye::OnCreate() {
  oObstacle::OnCreate();
  // A starting value: the body may replace _p_spr_id until the first early update, which reads the
  // name once.
  _p_spr_id = sprite_index;
  _shadow_y_offset = 2;
}

void oEnemyEye::OnEarlyUpdate() {
  oObstacle::OnEarlyUpdate();
  if (_destroyed) return;
  eng::Graphics& g = world().graphics();
  // A missing sprite leaves the current one.
  auto use = [&](const char* suffix) {
    const int spr = g.FindSprite(_p_spr_name + suffix);
    if (spr != eng::kNoSprite) sprite_index = spr;
  };
  if (!_is_init) {
    _is_init = true;
    _p_spr_name = g.SpriteName(_p_spr_id);
    use("_eye_n");
  }
  if (_state != _laststate) {
    if (_state == 0) use("_eye_n");
    if (_state == 1) use("_eye_hit");
    if (_state == 2) use("_eye_attack");
  }
  _laststate = _state;
}
