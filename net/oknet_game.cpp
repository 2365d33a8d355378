/*
 * Keeps a pausable clock by arithmetic on network time instead of by ticking. Finished spans are
 * summed in _time_now, and a running span is measured from _time_start whenever the time is read.
 * Both ToggleTimeline forms end in Toggle, and the first start needs the forced one. The
 * knet_game_time functions reach the clock through a per-frame cache.
 */
#include "net/oknet_game.h"

#include "engine/world.h"
#include "net/knet_time.h"

ENG_REGISTER(oknet_game);

namespace {

const oknet_game* GameClock(eng::World& w, GameClockCache& c) {
  if (c.frame == w.frame()) {
    if (c.clock == eng::kNoInstance) return nullptr;
    if (const oknet_game* kept = w.Find<oknet_game>(c.clock)) return kept;
  }
  const oknet_game* clock = w.Last<oknet_game>();
  c.frame = w.frame();
  c.clock = clock ? clock->id() : eng::kNoInstance;
  return clock;
}

}  // namespace

void oknet_game::OnCreate() {
  eng::Instance::OnCreate();
  // This one is the last clock now.
  knet_game_clock_cache(world()).frame = ~0ull;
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
    // A second pause must stop here: _time_start still holds the old start, so the same span would
    // be added twice.
    if (_time_paused) return false;
    _time_paused = true;
    // Started at 1000 and paused at 4000, this holds 3000; resumed at 9000 and paused at 10000, it
    // holds 4000.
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

GameClockCache& knet_game_clock_cache(eng::World& world) {
  return world.Get<GameClockCache>();
}

std::optional<double> knet_game_time(eng::World& world) {
  const oknet_game* clock = GameClock(world, knet_game_clock_cache(world));
  if (!clock) return std::nullopt;
  return clock->GetGameTime();
}

std::optional<double> knet_game_time() {
  return knet_game_time(eng::World::Current());
}

double knet_game_time(eng::World& world, double default_value) {
  return knet_game_time(world).value_or(default_value);
}

double knet_game_time(double default_value) {
  return knet_game_time(eng::World::Current(), default_value);
}

double knet_game_time(eng::World& world, GameClockCache& cache, double default_value) {
  const oknet_game* clock = GameClock(world, cache);
  return clock ? clock->GetGameTime() : default_value;
}
