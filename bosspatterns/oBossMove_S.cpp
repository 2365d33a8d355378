/*
 * Lays out the moves of small hazards: clouds slide in behind a warning line and rain, winds puff
 * gusts, fireballs drift off or hold their place. A builder runs once and queues tweens and
 * spawners at absolute times counted from the action end, so the overlap of moves and drops comes
 * from their start times. Entrance, Drops and Gusts return a time on which a next step can be
 * chained. The enemy's own x and y are the spot where an entrance ends, and for clouds and winds
 * the heading in the body config sets which way they travel.
 */
#include "bosspatterns/oBossMove_S.h"

#include <cmath>
#include <numbers>

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/member.h"
#include "core/audio_fn.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "flow/oSpawner.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

using boss::Pt;

void Snap(oEnemy& e) {
  e.SnapToBody();
}

// How far below its spawner's point a small cloud came out.
double CloudOffset(const oEnemy& e) {
  // Other kinds give 0, and an entrance built on that starts and ends at the same point.
  const auto* c = dynamic_cast<const oCloud_s*>(&e);
  return c ? c->_y_offset : 0;
}

double Heading(const oEnemy& e) {
  return e.GetBodyConfig(CFG_DIRECTION, 0);
}
// The horizontal part of `len` px along the heading.
double AlongX(const oEnemy& e, double len) {
  // The heading is in degrees and cos takes radians. Heading 0 turns 60 px into +60 and heading
  // 180 into -60, which mirrors the whole layout.
  return len * std::cos(Heading(e) * std::numbers::pi / 180);
}

// The warning line from `entry` to the spot, then the slide along it from
// 100 ms before the line ends; the slide's end.
double Entrance(oEnemy& e, Pt entry, int ease, double slide_default) {
  const Pt spot{e.x, e.y};
  const double t0 = e.GetActionEndTime();
  const double warn = e.GetBodyConfig(CFG_WARN_TIME, 800);
  const double slide = e.GetBodyConfig(CFG_WARN_TIME, slide_default);
  oTween* line = boss::MakeTween(e, oWarnLineToTarget::StaticType(), t0, false, warn);
  line->SetPatternConfig(CFG_FROM_X, to_unsigned_x(entry.x));
  line->SetPatternConfig(CFG_FROM_Y, to_unsigned_y(entry.y));
  line->SetPatternConfig(CFG_TO_X, to_unsigned_x(spot.x));
  line->SetPatternConfig(CFG_TO_Y, to_unsigned_y(spot.y));
  line->SetPatternConfig(CFG_WARN_LINE_EASE, EASE_OUT_BACK);
  line->depth = e.depth + 10;
  e.AddTween(line);
  // With no configured times and a slide_default of 2000, the slide starts 700 ms after the action
  // end and is over at 2700.
  oTween* move = boss::MakeTween(e, oMoveToTarget::StaticType(), t0 + warn - 100, false, slide);
  move->SetPatternConfig(CFG_FROM_X, to_unsigned_x(entry.x));
  move->SetPatternConfig(CFG_FROM_Y, to_unsigned_y(entry.y));
  move->SetPatternConfig(CFG_TO_X, to_unsigned_x(spot.x));
  move->SetPatternConfig(CFG_TO_Y, to_unsigned_y(spot.y));
  move->SetPatternConfig(CFG_MOVE_TIME, slide);
  move->SetPatternConfig(CFG_MOVE_EASE, ease);
  return e.AddTween(move);
}

// Drops from the cloud, each with the hazard sound.
double Drops(oEnemy& e, double at, double intro, double count = 3) {
  return boss::Spawn(e, at, "",
                     {{"_num_to_spawn", count},
                      {"_interval", 300},
                      {"_outro_time", 300},
                      {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)},
                      {"_intro_time", intro}});
}

// Three passes out and back with drops at both ends, then out of the field.
void C_03_S01(oEnemy& e) {
  const Pt spot{e.x, e.y};
  double t = Entrance(e, {FIELD_CENTER_X, spot.y}, EASE_OUT_BACK, 2000) + 100;
  const Pt out{spot.x + AlongX(e, 60), spot.y};
  // One pass takes 6000 ms: out at 0, drops at 1200, back at 3300, drops at 4500. The 800 ms legs
  // are over before their drops start, so the cloud rains standing still. The times are fixed
  // here, and what Drops returns is not used.
  for (int pass = 0; pass < 3; ++pass) {
    boss::Leg(e, spot, out, t, 800, EASE_IN_EXPO);
    t += 1200;
    Drops(e, t, 0);
    t += 2100;
    boss::Leg(e, out, spot, t, 800, EASE_IN_EXPO);
    t += 1200;
    Drops(e, t, 0);
    t += 1500;
  }
  // The passes end back at spot, so the way out has to start from there.
  boss::Leg(e, spot, {spot.x + AlongX(e, 550), spot.y}, t + 500, 800, EASE_IN_CIRC);
}

// A glide, three sweeps and a long rain; then it idles until its phase ends.
void C_03_S02(oEnemy& e) {
  const Pt spot{e.x, e.y};
  const double tg = Entrance(e, {FIELD_CENTER_X, FIELD_CENTER_Y}, EASE_INOUT_SINE, 800) + 100;
  const Pt x1{spot.x + AlongX(e, 500), spot.y};
  // With heading 0 and spot.x at 400, x1 is 900 and x2 is 100, so the sweeps reach to both sides
  // of the spot.
  const Pt x2{x1.x - AlongX(e, 800), spot.y};
  boss::Leg(e, spot, x1, tg, 3000, EASE_OUT_SINE);
  Drops(e, tg - 400, 1200);
  // An intro of 600 begun at 2400 runs out at 3000, just as the glide ends.
  Drops(e, tg + 2400, 600);
  double t = tg + 5000;
  for (int sweep = 0; sweep < 3; ++sweep) {
    boss::Leg(e, x1, x2, t, 4000, EASE_INOUT_CUBIC);
    // The drops are queued 200 ms ahead of the sweep, and the way back starts at the time Drops
    // returns. Changing the count or the intro can therefore shift the later sweeps too.
    t = Drops(e, t - 200, 1200, 6);
    t = boss::Leg(e, x2, x1, t, 1500, EASE_INOUT_CUBIC);
  }
  boss::Spawn(e, t - 200, "",
              {{"_intro_time", 1200},
               {"_num_to_spawn", 60},
               {"_num_per_wave", 3},
               {"_obs_interval", 300},
               {"_interval", 1500},
               {"_outro_time", 300},
               {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)}});
}

// Comes down from its spawner's point and drifts off the field.
void C_03_S03(oEnemy& e) {
  const Pt spot{e.x, e.y};
  const double t =
      Entrance(e, {spot.x, spot.y - CloudOffset(e)}, EASE_OUT_BACK, 2000) + 100;
  oTween* drift = boss::MakeTween(e, oMoveAlongAngle::StaticType(), t, false, CFG_FOREVER);
  drift->SetPatternConfig(CFG_DIRECTION, Heading(e));
  drift->SetPatternConfig(CFG_SPEED, 84);
  e.AddTween(drift);
  Drops(e, t, 1200);
  Drops(e, t + 2300, 1200);
}

// Off along `dir` at `speed` px/s, faster by `accel` px/s².
void Fly(oEnemy& e, double start, double dir, double speed, double accel) {
  oTween* tw = boss::MakeTween(e, oMoveAlongAngle::StaticType(), start, false, CFG_FOREVER);
  // Only a positive accel adds the pattern, so other flights keep their speed. The push has the
  // same angle as the flight, which keeps the path straight: 180 px/s with 700 px/s² is 880 px/s
  // after one second.
  if (accel > 0) tw->InitPattern(&oAcceleration::StaticType());
  tw->SetPatternConfig(CFG_SPEED, speed);
  tw->SetPatternConfig(CFG_DIRECTION, dir);
  if (accel > 0) {
    tw->SetPatternConfig(CFG_ACCEL_DIR, dir);
    tw->SetPatternConfig(CFG_ACCEL, accel);
  }
  e.AddTween(tw);
}

double Gusts(oEnemy& e, double t, std::initializer_list<boss::Override> overrides) {
  auto* wind = dynamic_cast<oWind_s*>(&e);
  oSpawner* s = wind ? wind->CreateBossSpawner(t) : nullptr;
  // An enemy that is not an oWind_s, or a wind that yields no spawner, has nothing to override;
  // the caller still gets a time to chain on.
  if (!s) return e.AddSpawner(nullptr);
  boss::Apply(*s, overrides);
  return e.AddSpawner(s);
}

// The gusts go out opposite to the heading, which the wind itself follows 500 ms later. A heading
// of 270 gives 450, which fmod brings back to 90.
void W_02_S01(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const double d = Heading(e);
  Gusts(e, t0,
        {{"_num_to_spawn", 3},
         {"_interval", 300},
         {"_intro_time", 0},
         {"_outro_time", 300},
         {"_a", std::fmod(d + 180, 360.0)},
         {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)},
         {"follower_count", 0}});
  Fly(e, t0 + 500, d, 180, 700);
}

// Stays where it is and puffs six bursts.
void W_02_S02(oEnemy& e) {
  double t = e.GetActionEndTime();
  for (int burst = 0; burst < 6; ++burst) {
    // Each burst starts at the time the one before returned, so the six follow one another instead
    // of starting together.
    t = Gusts(e, t,
              {{"_num_to_spawn", 3},
               {"_interval", 300},
               {"_intro_time", 0},
               {"_outro_time", 4000},
               {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)}});
  }
}

// Here the gusts share the wind's heading, and the flight starts at the same moment as the
// spawner.
void W_02_S03(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const double d = Heading(e);
  Gusts(e, t0,
        {{"_num_to_spawn", 4},
         {"_interval", 300},
         {"_intro_time", 100},
         {"_outro_time", 300},
         {"_a", d},
         {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)},
         {"follower_count", 0},
         {"snap_to_owner", false}});
  Fly(e, t0, d, 72, 90);
}

void F_03_S01(oEnemy& e) {
  // The angle is fixed and the body's heading is not read. The fireball stands for 1000 ms first,
  // then keeps a constant speed because accel is 0.
  Fly(e, e.GetActionEndTime() + 1000, 90, 72, 0);
}

void F_03_S02(oEnemy& e) {
  Fly(e, e.GetActionEndTime() + 1000, 0, 96, 0);
}

// In from the nearer side, then it holds until its phase ends.
void F_03_S03(oEnemy& e) {
  // A fireball exactly on the centre line comes from the right, at 930. The entry shares its y, so
  // the slide is level.
  const Pt entry{e.x < FIELD_CENTER_X ? -30.0 : 930.0, e.y};
  const double t = Entrance(e, entry, EASE_INOUT_SINE, 800);
  e.AddTween(boss::MakeTween(e, oStatic::StaticType(), t, true, CFG_FOREVER));
}

}  // namespace

RUQ_BOSS_MEMBER(oBossMove_C_03_S01, C_03_S01, Snap);
RUQ_BOSS_MEMBER(oBossMove_C_03_S02, C_03_S02, Snap);
RUQ_BOSS_MEMBER(oBossMove_C_03_S03, C_03_S03, Snap);
RUQ_BOSS_MEMBER(oBossMove_W_02_S01, W_02_S01, Snap);
RUQ_BOSS_MEMBER(oBossMove_W_02_S02, W_02_S02, Snap);
RUQ_BOSS_MEMBER(oBossMove_W_02_S03, W_02_S03, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_03_S01, F_03_S01, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_03_S02, F_03_S02, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_03_S03, F_03_S03, Snap);
