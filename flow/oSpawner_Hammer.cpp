/*
 * Sets up a spawner whose origin hook picks a demanded point, a border point or a point of the
 * range, the last two drawn again while a character is near. SetOnDemand parks the timetable in
 * saved fields and zeroes it. EnqueueDemand then arms a single spawn, so it has an effect only
 * once on demand is set.
 */
#include "flow/oSpawner_Hammer.h"

#include <vector>

#include "engine/collision.h"
#include "engine/world.h"

ENG_REGISTER(oSpawner_Hammer);

namespace {

constexpr double kSafeRadius = 100;
constexpr int kSafeRetries = 5;
constexpr double kOnDemandEnd = 16777215;

// The plain hammer; null while it is not built.
const eng::TypeInfo* HammerType() {
  return eng::TypeRegistry::Find("oHammer");
}

// The list is empty before each query, since a hit returns at once; an unregistered character type
// is skipped.
bool CharacterNear(eng::World& w, double px, double py) {
  std::vector<eng::Instance*> found;
  for (const char* name : {"oPlayer", "oPlayerNetworked"}) {
    const eng::TypeInfo* type = eng::TypeRegistry::Find(name);
    if (!type) continue;
    eng::CollisionCircleList(w, *type, px, py, kSafeRadius, found);
    if (!found.empty()) return true;
  }
  return false;
}

}  // namespace

void oSpawner_Hammer::OnCreate() {
  oSpawner::OnCreate();
  _intro_time = 1000;
  _num_to_spawn = 1000;
  _interval = 750;
  _outro_time = 1000;
  end_timestamp.reset();
  SetRangeX(100, 800);
  SetRangeY(100, 420);
  SetFixedAngle(0);
  SetFixedDistance(0);
  SetSpawnObject(HammerType());
  // Reads the flags at each call, so switching on demand needs no new hook. A demanded point is
  // used as given, with no check for characters.
  RandomizeOrigin = [](oSpawner& s, double) {
    auto& h = static_cast<oSpawner_Hammer&>(s);
    if (h.on_demand && h.on_borders) {
      GetSafeXY(h, RandBorderXY, kSafeRetries);
    } else if (h.on_demand) {
      h.ox = h.on_demand_x;
      h.oy = h.on_demand_y;
    } else {
      GetSafeXY(h, RandRangeXY, kSafeRetries);
    }
  };
}

eng::Random& oSpawner_Hammer::Rng() {
  return world().random();
}

void oSpawner_Hammer::RandRangeXY(oSpawner& s) {
  s.ox = s.GetX();
  s.oy = s.GetY();
}

void oSpawner_Hammer::RandBorderXY(oSpawner& s) {
  eng::Random& rng = s.Rng();
  // With x from 100 to 800, draws of 0.3 and 0.7 give ox 800 and a random oy. A missing bound
  // falls back to the start point.
  if (rng.Next01() < 0.5) {
    s.ox = rng.Next01() < 0.5 ? s._x_min.value_or(s.xstart) : s._x_max.value_or(s.xstart);
    s.oy = s.GetY();
  } else {
    s.ox = s.GetX();
    s.oy = rng.Next01() < 0.5 ? s._y_min.value_or(s.ystart) : s._y_max.value_or(s.ystart);
  }
}

void oSpawner_Hammer::GetSafeXY(oSpawner& s, const std::function<void(oSpawner&)>& placement,
                                int retries) {
  placement(s);
  // The count is tested first, so five retries mean at most six placements and five checks.
  for (int i = 0; i < retries && CharacterNear(s.world(), s.ox, s.oy); ++i) placement(s);
}

void oSpawner_Hammer::SetOnDemand(bool on) {
  // Without this, a second call with true would save the zeroed timetable over the real one.
  if (on == on_demand) return;
  on_demand = on;
  if (on) {
    _it = _intro_time;
    _num = _num_to_spawn;
    _int = _interval;
    _ot = _outro_time;
    _intro_time = 0;
    _num_to_spawn = 0;
    _interval = 0;
    _outro_time = 0;
    end_timestamp = kOnDemandEnd;
  } else {
    _intro_time = _it;
    _num_to_spawn = _num;
    _interval = _int;
    _outro_time = _ot;
    CalculateEndTime();
  }
}

void oSpawner_Hammer::EnqueueDemand(double time, std::optional<double> dx, std::optional<double> dy,
                                    const eng::TypeInfo* object) {
  if (!on_demand) return;
  on_demand_x = dx.value_or(0);
  on_demand_y = dy.value_or(0);
  // One missing coordinate discards the other: (300, none) gives a border point.
  on_borders = !dx || !dy;
  spawned_number = 0;
  _num_to_spawn = 1;
  spawn_timestamp = time;
  const eng::TypeInfo* hammer = HammerType();
  // Until the hammers are built, the demanded type stands.
  SetSpawnObject(!hammer || (object && object->IsA(*hammer)) ? object : hammer);
}
