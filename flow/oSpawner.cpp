/*
 * Runs a timed emitter on the game clock. OnEarlyUpdate fills the gaps in the timetable, works out
 * the stage and lets EmitWave put out at most one wave per frame, until the end time destroys the
 * instance. EmitWave takes each object through the hooks in a fixed order: origin, offsets,
 * creation, two notifications around the clock and offset setup, then the patterns. The default
 * hooks pass their results on through ox, oy, oa and od, which are overwritten for the next
 * object. OnDraw picks an alert icon from the stage.
 */
#include "flow/oSpawner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio_fn.h"
#include "engine/graphics.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/networked_create.h"
#include "hostiles/oObstacle.h"
#include "net/oknet_game.h"
#include "objects/oObject.h"

ENG_REGISTER(oSpawner);

namespace {

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// A uniform real in [lo, hi] when both bounds are set.
std::optional<double> Draw(eng::Random& rng, const std::optional<double>& lo,
                           const std::optional<double>& hi) {
  // With either bound missing the generator is not touched, and each getter supplies its own
  // fallback.
  if (!lo || !hi) return std::nullopt;
  return rng.Range(*lo, *hi);
}

// Whole objects per wave, at least one: the end time divides by it.
double PerWave(double per_wave) {
  // 2.7 gives 2; 0, negative numbers and NaN give 1.
  return std::isnan(per_wave) ? 1 : std::max(1.0, std::floor(per_wave));
}

}  // namespace

void oSpawner::OnCreate() {
  init_timestamp = knet_game_time(0);
  ox = x;
  oy = y;
  depth += 10;
  _object_index = &oObstacle::StaticType();
  RandomizeOrigin = DefaultRandomizeOrigin;
  ApplyOffsets = DefaultApplyOffsets;
  SpawnObstacle = DefaultSpawnObstacle;
  // The notification hooks get empty bodies because EmitWave calls them untested, and calling an
  // empty std::function throws.
  BeforePatternInit = [](oSpawner&, eng::Instance*, double) {};
  OnObstacleSpawned = [](oSpawner&, eng::Instance*, double) {};
}

void oSpawner::OnDestroy() {
  _obj_patterns.clear();
  _obj_pattern_configs.clear();
  if (SpawnerOwner* owner = Owner()) owner->RemoveSpawner(this);
}

SpawnerOwner* oSpawner::Owner() const {
  // The owner is looked up by id on each call, so one that has been destroyed, or is not a
  // SpawnerOwner, comes back as null.
  return dynamic_cast<SpawnerOwner*>(world().Find(_owner_id));
}

eng::Random& oSpawner::Rng() {
  return spawn_networked_obs ? world().random() : world().cosmetic_random();
}

// --- Setters and getters.

void oSpawner::SetRangeX(double lo, double hi) {
  _x_min = lo;
  _x_max = hi;
}
void oSpawner::SetRangeY(double lo, double hi) {
  _y_min = lo;
  _y_max = hi;
}
void oSpawner::SetRangeAngle(double lo, double hi) {
  _a_min = lo;
  _a_max = hi;
}
void oSpawner::SetRangeDistance(double lo, double hi) {
  _d_min = lo;
  _d_max = hi;
}

void oSpawner::AddObjectPattern(const eng::TypeInfo* pattern) {
  if (pattern) list_add_if_not_found(_obj_patterns, pattern);
}

void oSpawner::AddObjectPatternConfig(int key, double value) {
  if (key >= 0 && key <= 60) _obj_pattern_configs[key] = value;
}

double oSpawner::GetX() {
  // The fallback is xstart, not x, which is why EmitWave moves both when it follows the owner.
  return Draw(Rng(), _x_min, _x_max).value_or(xstart);
}

double oSpawner::GetY() {
  return Draw(Rng(), _y_min, _y_max).value_or(ystart);
}

double oSpawner::GetAngle() {
  const std::optional<double> a = Draw(Rng(), _a_min, _a_max);
  // Only a drawn angle goes through the conversion; init_a is returned as it stands.
  return a ? angle360(angle256(*a)) : init_a;
}

double oSpawner::GetDistance() {
  return Draw(Rng(), _d_min, _d_max).value_or(0);
}

// --- Default hooks.

void oSpawner::DefaultRandomizeOrigin(oSpawner& s, double) {
  // x is drawn before y, and the order matters: swapping them gives other positions from the same
  // random stream.
  s.ox = s.GetX();
  s.oy = s.GetY();
}

void oSpawner::DefaultApplyOffsets(oSpawner& s, double) {
  // Adds to the origin already in ox and oy, so it has to run after RandomizeOrigin. The angle is
  // drawn even if the distance turns out to be 0.
  s.oa = s.GetAngle();
  s.od = s.GetDistance();
  if (s.od != 0) {
    s.ox += s.od * std::cos(Rad(s.oa));
    // The sine is subtracted, so heading 90 with distance 100 lowers oy by 100 and leaves ox
    // practically unchanged.
    s.oy -= s.od * std::sin(Rad(s.oa));
  }
}

eng::Instance* oSpawner::DefaultSpawnObstacle(oSpawner& s, double t) {
  if (!s._object_index) return nullptr;
  eng::Instance* inst = s.spawn_networked_obs
                            ? CreateNetworked(s.ox, s.oy, "Instances", *s._object_index)
                            : s.world().CreateOnLayer(*s._object_index, s.ox, s.oy, "Instances");
  if (!inst || !inst->alive()) return nullptr;
  if (auto* hazard = dynamic_cast<oObstacle*>(inst)) {
    // The id is handed on only while the owner exists, so a hazard never starts with the id of a
    // vanished one.
    hazard->_owner_enemy_inst = s.Owner() ? s._owner_id : KVL_NONE;
  }
  if (auto* obj = dynamic_cast<oObject*>(inst)) {
    obj->SetInitTimestamp(t);
  } else if (auto* enemy = dynamic_cast<SpawnerOwner*>(inst)) {
    enemy->SetInitTimestamp(t);
  }
  return inst;
}

// Null or dead objects are accepted and skipped, since EmitWave passes whatever its lookup finds.
// The heading is set before the patterns start, and a stored entry under CFG_DIRECTION is applied
// after it.
void oSpawner::InitWithPatternsAndTimestamp(eng::Instance* object, double time) {
  if (!object || !object->alive()) return;
  if (auto* obj = dynamic_cast<oObject*>(object)) {
    obj->SetPatternConfig(CFG_DIRECTION, oa);
    for (const eng::TypeInfo* p : _obj_patterns) obj->InitPattern(p);
    for (const auto& [key, value] : _obj_pattern_configs) obj->SetPatternConfig(key, value);
    obj->SetInitTimestamp(time);
  } else if (auto* enemy = dynamic_cast<SpawnerOwner*>(object)) {
    enemy->SetInitTimestamp(time);
  }
}

double oSpawner::CalculateEndTime() {
  // A missing or non-positive interval runs as 1000 ms, as the emitting
  // repairs it; fewer than one object per wave counts as one.
  const double interval = _interval && *_interval > 0 ? *_interval : 1000;
  const double per_wave = PerWave(_num_per_wave);
  // A missing count is taken as 0, which leaves just the intro and outro.
  const double count = std::max(0.0, std::floor(_num_to_spawn.value_or(0)));
  const double full = std::floor(count / per_wave);
  const double rest = count - full * per_wave;
  const double waves = full + (rest > 0 ? 1 : 0);
  // Ten objects in waves of 4 give full = 2, rest = 2 and waves = 3. With the default times that
  // is 1500 + 100 + 2 * 1500 + 2 * 3 * 50 + 1 * 50 = 4950 ms after the start. This must match how
  // EmitWave advances spawn_timestamp.
  const double end = init_timestamp + _intro_time + _outro_time +
                     std::max(0.0, waves - 1) * interval + full * (per_wave - 1) * _obs_interval +
                     std::max(0.0, rest - 1) * _obs_interval;
  end_timestamp = end;
  return end;
}

// --- Frame.

void oSpawner::OnEarlyUpdate() {
  // Written as a negated comparison so that NaN is replaced too; the division below and the wave
  // spacing need a positive interval.
  if (!_interval || !(*_interval > 0)) _interval = 1000;
  if (!spawn_timestamp) spawn_timestamp = init_timestamp + _intro_time;
  // Computed only while unset, so later changes to the timetable do not move the end unless
  // CalculateEndTime is called again.
  if (!end_timestamp) CalculateEndTime();
  // Without a count, the end time decides it: an end 10600 ms after the start, less 1500 and 100,
  // holds 9000 / 1500 = 6 objects.
  if (!_num_to_spawn) {
    _num_to_spawn =
        std::floor((*end_timestamp - init_timestamp - _intro_time - _outro_time) / *_interval);
  }

  // A paused owner's spawners stand still with it.
  const double now = (time_skipping ? time_skip_start : knet_game_time(0)) - time_skipped;
  if (now < init_timestamp) {
    // Stage 0 covers the first 80% of the intro, 1200 of 1500 ms, so stage 1 begins shortly before
    // the first spawn.
    spawn_stage = -1;
  } else if (now < init_timestamp + std::floor(_intro_time * 0.8)) {
    spawn_stage = 0;
  } else if (now < *end_timestamp - _outro_time) {
    spawn_stage = 1;
  } else {
    spawn_stage = 2;
  }

  if (now >= *spawn_timestamp && spawned_number < *_num_to_spawn) {
    // False means a hook destroyed this spawner, so no member may be used after it.
    if (!EmitWave()) return;
  }
  // An overdue spawner first puts out the waves that were due before its end,
  // one per frame, so a late frame loses none of them.
  const bool due_before_end = spawned_number < *_num_to_spawn && *spawn_timestamp <= *end_timestamp;
  // Waves scheduled later than the end are dropped.
  if (now >= *end_timestamp && !due_before_end) world().Destroy(this);
}

bool oSpawner::EmitWave() {
  eng::World& w = world();
  const eng::InstanceId self = id();
  // Hooks can destroy the spawner, so the test uses the world and id kept in locals instead of
  // reading members, and it follows every hook call.
  auto gone = [&] { return !w.Exists(self); };
  spawned_waves += 1;
  // The last wave may be short: with 10 objects in waves of 4 it has 2. All of a wave is created
  // in this frame; only the timestamps are spread out.
  const double n = std::min(PerWave(_num_per_wave), *_num_to_spawn - spawned_number);
  const double wave_t = *spawn_timestamp;
  for (int j = 0; j < n; ++j) {
    const double t = *spawn_timestamp;
    // Counted before the hooks run, so they see a number that includes the current object.
    spawned_number += 1;
    spawned_index_in_wave = j;
    // A gone owner or body counts as none.
    SpawnerOwner* owner = Owner();
    const oObject* body = owner ? owner->Body() : nullptr;
    // A spawner that follows its owner starts the spawns of a wave where the
    // owner stood at the wave's own time, whichever frame emits it, so every
    // device starts them at the same place (the later ones of a wave lie
    // ahead of the emitting frame, where the owner's way is not known yet).
    const std::optional<std::array<double, 2>> at =
        owner && snap_to_owner ? owner->PlaceAt(wave_t) : std::nullopt;
    // Remembers the real position, because the spawner is moved only for the duration of this
    // spawn.
    const std::array<double, 4> place{x, y, xstart, ystart};
    if (at) {
      x = xstart = (*at)[0];
      y = ystart = (*at)[1];
    }
    // The reference point for the hazard's offset: the owner's past place, else its body, else the
    // spawner itself.
    const double ref_x = at ? (*at)[0] : body ? body->x : x;
    const double ref_y = at ? (*at)[1] : body ? body->y : y;
    RandomizeOrigin(*this, t);
    if (gone()) return false;
    ApplyOffsets(*this, t);
    if (gone()) return false;
    eng::Instance* made = SpawnObstacle(*this, t);
    if (gone()) return false;
    // A spawn that yields nothing is counted and skipped.
    const eng::InstanceId obj = made && made->alive() ? made->id() : KVL_NONE;
    // Looked up anew before each use, since a hook may destroy the object as well.
    auto object = [&] { return w.Find(obj); };
    if (eng::Instance* o = object()) {
      // Fetched again because the hooks above may have removed the owner.
      owner = Owner();
      body = owner ? owner->Body() : nullptr;
      if (auto* timed = dynamic_cast<oObject*>(o)) {
        oObject::CopyTimeState(body, timed);
      } else if (auto* enemy = dynamic_cast<SpawnerOwner*>(o)) {
        oObject::CopyTimeState(body, enemy->Body());
      }
      if (auto* hazard = dynamic_cast<oObstacle*>(o)) {
        hazard->_offset_x = ox - ref_x;
        hazard->_offset_y = oy - ref_y;
      }
      OnObstacleSpawned(*this, o, t);
      if (gone()) return false;
    }
    if (eng::Instance* o = object()) {
      auto* enemy = dynamic_cast<SpawnerOwner*>(o);
      if (enemy && enemy->BoundHammersDifferFromHealth()) {
        w.log().Write("??? :: " + o->type().name + " can be hit !!!");
      }
      if (_obj_spawned_sfx != KVL_NONE) try_play_sfx(_obj_spawned_sfx);
      BeforePatternInit(*this, o, t);
      if (gone()) return false;
      InitWithPatternsAndTimestamp(object(), t);
    }
    // Back where the owner stands now, unless a hook moved it meanwhile.
    if (at && x == (*at)[0] && y == (*at)[1]) {
      x = place[0];
      y = place[1];
      xstart = place[2];
      ystart = place[3];
    }
    // No step after the last object, so the interval runs from the last object of one wave to the
    // first of the next.
    if (j + 1 < n) *spawn_timestamp += _obs_interval;
  }
  if (spawned_number < *_num_to_spawn) {
    *spawn_timestamp += *_interval;
  } else {
    // Parks the schedule beyond the end once everything is out.
    spawn_timestamp = *end_timestamp + 1000;
  }
  return true;
}

void oSpawner::OnDraw() {
  if (sprite_index < 0) return;
  const int icon = spawn_stage == 0 ? _spawned_icon_1 : spawn_stage == 1 ? _spawned_icon_2 : -1;
  eng::Graphics& g = world().graphics();
  if (const eng::SpriteDef* own = g.sprite(sprite_index)) {
    // The frame counter follows the spawner's own sprite and advances even when no icon is shown;
    // the icon is then drawn with that same counter.
    eng::AdvanceAnimation(*own, image_index, image_speed, world().game_speed());
  }
  if (icon < 0 || !g.SpriteExists(icon)) return;
  g.DrawSprite(icon, image_index, x + alert_x_offset, y + alert_y_offset);
}
