#include "flow/oSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "net/oknet_game.h"

ENG_REGISTER(oSpawner);

void oSpawner::OnCreate() {
  init_timestamp = knet_game_time(0);
}

void oSpawner::OnDestroy() {
  if (auto* owner = dynamic_cast<SpawnerOwner*>(world().Find(_owner_id))) {
    owner->RemoveSpawner(this);
  }
}

double oSpawner::CalculateEndTime() {
  // A missing or non-positive interval runs as 1000 ms, as the emitting
  // repairs it; fewer than one object per wave counts as one.
  const double interval = _interval && *_interval > 0 ? *_interval : 1000;
  const double per_wave = std::max(1.0, std::floor(_num_per_wave));
  const double count = std::max(0.0, std::floor(_num_to_spawn.value_or(0)));
  const double full = std::floor(count / per_wave);
  const double rest = count - full * per_wave;
  const double waves = full + (rest > 0 ? 1 : 0);
  const double end = init_timestamp + _intro_time + _outro_time +
                     std::max(0.0, waves - 1) * interval + full * (per_wave - 1) * _obs_interval +
                     std::max(0.0, rest - 1) * _obs_interval;
  end_timestamp = end;
  return end;
}
