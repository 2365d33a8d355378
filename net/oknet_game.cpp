#include "net/oknet_game.h"

#include "net/knet_time.h"

ENG_REGISTER(oknet_game);

void oknet_game::OnCreate() {
  eng::Instance::OnCreate();
  _time_start = 0;
  _time_now = 0;
  _time_paused = true;
}

bool oknet_game::ToggleTimeline(bool enabled) {
  return Toggle(enabled, false);
}

bool oknet_game::ToggleTimeline(bool enabled, bool /*force*/) {
  return Toggle(enabled, true);
}

bool oknet_game::Toggle(bool enabled, bool forced) {
  if (!forced && _time_start == 0) return false;
  const double now = knet_current_time(world());
  if (!enabled) {
    if (_time_paused) return false;
    _time_paused = true;
    _time_now += now - _time_start;
    return true;
  }
  if (!_time_paused) return false;
  _time_paused = false;
  _time_start = now;
  return true;
}

double oknet_game::GetGameTime() const {
  if (_time_start == 0) return 0;
  if (_time_paused) return _time_now;
  return _time_now + (knet_current_time(world()) - _time_start);
}
