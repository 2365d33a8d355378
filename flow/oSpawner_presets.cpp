/*
 * Configures spawners in OnCreate: the base set-up runs first, then each preset overwrites the
 * timetable and the ranges or fixed values it needs. Three presets also install hooks that work
 * out a position at spawn time. The background's hooks are a pair: ApplyOffsets leaves the heading
 * in oa, and BeforePatternInit hands it to the new object, so they must run in that order.
 */
#include "flow/oSpawner_presets.h"

#include <cmath>
#include <numbers>

#include "core/art.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

ENG_REGISTER(oSpawner_Background);
ENG_REGISTER(oSpawner_Random_HoriSpread);
ENG_REGISTER(oSpawner_Random_VertUD);
ENG_REGISTER(oSpawner_Random_HoriRL);
ENG_REGISTER(oSpawner_Random_Rect);
ENG_REGISTER(oSpawner_Circular);
ENG_REGISTER(oSpawner_Random_Rect_Relative);

namespace {

double Rad(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Types of other folders, found by name (null while not built).
const eng::TypeInfo* TypeNamed(const char* name) {
  return eng::TypeRegistry::Find(name);
}

// The count comes before the interval: (0, 300, 3000, 0) means 300 spawns at an interval of 3000
// with no intro or outro.
void Timetable(oSpawner& s, double intro, double count, double interval, double outro) {
  s._intro_time = intro;
  s._num_to_spawn = count;
  s._interval = interval;
  s._outro_time = outro;
}

}  // namespace

void oSpawner_Background::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 0, 300, 3000, 0);
  SetRangeX(0, PLAY_FIELD_WIDTH);
  SetRangeY(0, PLAY_FIELD_HEIGHT);
  SetFixedAngle(0);
  SetFixedDistance(0);
  ApplyOffsets = [](oSpawner& s, double) {
    eng::Random& rng = s.Rng();
    switch (rng.IntRange(0, 3)) {
      case 0:
        s.oy = -10;
        break;
      case 1:
        s.ox = PLAY_FIELD_WIDTH + 10;
        break;
      case 2:
        s.ox = -10;
        break;
      default:
        s.oy = PLAY_FIELD_HEIGHT + 10;
        break;
    }
    const double a = static_cast<double>(rng.IntRange(0, 360));
    const double d = static_cast<double>(rng.IntRange(10, 100));
    const double px = FIELD_CENTER_X + d * std::cos(Rad(a));
    const double py = FIELD_CENTER_Y - d * std::sin(Rad(a));
    // A whole degree: the heading travels as a whole number, and every
    // device must fly the same course.
    const double aim = std::atan2(-(py - s.oy), px - s.ox) * 180.0 / std::numbers::pi;
    // atan2 gives -180 to 180; adding 360 before the remainder yields 0 to 359. An aim of -90.4
    // rounds to -90 and becomes 270.
    s.oa = std::fmod(std::round(aim) + 360.0, 360.0);
  };
  BeforePatternInit = [](oSpawner& s, eng::Instance* inst, double) {
    auto* obj = dynamic_cast<oObject*>(inst);
    if (!obj) return;
    eng::Random& rng = s.Rng();
    obj->InitPattern(&oMoveAlongAngle::StaticType());
    obj->SetPatternConfig(CFG_COLOR, static_cast<double>(rng.IntRange(2, 4)));
    obj->SetPatternConfig(CFG_SPEED, static_cast<double>(rng.IntRange(30, 100)));
    obj->SetPatternConfig(CFG_DIRECTION, s.oa);
    const int sprite = rng.Next01() < 0.5 ? art::kWarned : art::kEnemy;
    obj->SetPatternConfig(CFG_SPRITE, static_cast<double>(knet_spr_id(sprite)));
  };
}

eng::Random& oSpawner_Background::Rng() {
  return world().random();
}

// Headings reach 20 degrees to either side of straight left (180). No spawn object is set here, so
// the one left by the base set-up stays until a creator sets another.
void oSpawner_Random_HoriSpread::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 1500, 48, 1500, 100);
  SetFixedX(916);
  SetRangeY(160, 320);
  SetRangeAngle(160, 200);
  SetFixedDistance(0);
}

// Angles run counterclockwise while y grows downwards, so 270 sends the objects down from above
// the field.
void oSpawner_Random_VertUD::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 1000, 10, 2000, 1000);
  SetSpawnObject(TypeNamed("oRect3"));
  SetRangeX(200, 700);
  SetFixedY(-16);
  SetFixedAngle(270);
  SetFixedDistance(0);
}

void oSpawner_Random_HoriRL::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 1500, 48, 1500, 100);
  SetSpawnObject(TypeNamed("oCross"));
  SetFixedX(916);
  SetRangeY(16, 484);
  SetFixedAngle(180);
  SetFixedDistance(0);
}

// Uses the hammer spawner's timetable, but without its check for nearby characters.
void oSpawner_Random_Rect::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 1000, 1000, 750, 1000);
  SetSpawnObject(TypeNamed("oHammer"));
  SetRangeX(100, 800);
  SetRangeY(70, 450);
  SetFixedAngle(0);
  SetFixedDistance(0);
}

void oSpawner_Circular::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 2500, 48, 1500, 1000);
  SetSpawnObject(TypeNamed("oWarnedCircle"));
  // The hook below works out the whole position, so no origin range is kept.
  _x_min.reset();
  _x_max.reset();
  _y_min.reset();
  _y_max.reset();
  SetFixedDistance(32);
  ApplyOffsets = [](oSpawner& s, double t) {
    // The step is 180 degrees per second since init, added to the heading already in oa: with oa
    // at 0, a spawn at 2500 ms adds 450 and gives 90, and one at 4000 ms adds 720.
    s.oa = std::fmod(s.oa + 180 * (t - s.init_timestamp) / 1000, 360.0);
    s.od = s.GetDistance();
    s.ox = s.xstart + s.od * std::cos(Rad(s.oa));
    s.oy = s.ystart - s.od * std::sin(Rad(s.oa));
  };
}

void oSpawner_Random_Rect_Relative::OnCreate() {
  oSpawner::OnCreate();
  Timetable(*this, 1000, 1000, 750, 1000);
  SetFixedAngle(90);
  SetFixedDistance(30);
  // Reads x and y at each call, so the points follow a spawner that moves. With the default
  // offsets both bounds are equal: x 100.4 gives 150 every time.
  RandomizeOrigin = [](oSpawner& s, double) {
    auto& r = static_cast<oSpawner_Random_Rect_Relative&>(s);
    eng::Random& rng = r.Rng();
    r.ox = static_cast<double>(
        rng.IntRange(std::llround(r.x + r._x_offset_1), std::llround(r.x + r._x_offset_2)));
    r.oy = static_cast<double>(
        rng.IntRange(std::llround(r.y + r._y_offset_1), std::llround(r.y + r._y_offset_2)));
  };
}
