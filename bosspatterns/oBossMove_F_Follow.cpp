/*
 * Moves a boss's minions around it: out to a slot, along orbits or timed sweeps with rests
 * between, and finally away. A builder reads SlotOf once, then queues tweens and spawners at start
 * times counted from the action end, so a move is laid out ahead in one go. Centre, radius and
 * angle tie the moves together: the flight out ends on the point where an orbit or a sweep with
 * the same fields begins. Angles are in degrees and fall when turning clockwise. Each builder is
 * registered at the bottom together with Snap.
 */
#include "bosspatterns/oBossMove_F_Follow.h"

#include <array>
#include <span>

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/member.h"
#include "core/audio_fn.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "hostiles/oFireBall_XL.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

using boss::Pt;

// What a minion reads when it builds: its spawner's fields and where its
// boss stands now. An enemy of another kind (or a minion whose boss is gone)
// builds with the minion defaults about where it is.
struct Slot {
  double od = 100, dist = 80, idx = 0, dir = 0, dir2 = 0, orbit_time = 1000;
  bool clockwise = true;
  double orbit_a_speed = 30;
  bool do_scale = false;
  Pt boss;
  double radius = 0;
};

// The enemy's clock less the boss's: what each has spent paused differs.
double Skipped(const oEnemy& e) {
  const oObject* body = e.Body();
  return body ? body->time_skipped : 0;
}

Slot SlotOf(const oEnemy& e) {
  const double t = e.GetActionEndTime();
  Slot s;
  s.boss = boss::PlaceOf(e, t);
  if (const auto* m = dynamic_cast<const oFireBall_XL_Follows*>(&e)) {
    s.od = m->_od;
    s.dist = m->_dist;
    s.idx = m->_idx;
    s.dir = m->_dir;
    s.dir2 = m->_dir2;
    s.orbit_time = m->_orbit_time;
    s.clockwise = m->_clockwise;
    s.orbit_a_speed = m->_orbit_a_speed;
    s.do_scale = m->_do_scale.value_or(false);
    // One moment reads differently on the two clocks, so the time is shifted before the boss's
    // place is asked for: with 200 ms skipped here and 500 by the boss, t becomes t - 300. Without
    // a boss the fields copied above still count, and the centre stays the minion's own place.
    if (const oEnemy* b = m->Boss()) s.boss = boss::PlaceOf(*b, t + Skipped(e) - Skipped(*b));
  }
  // A higher index sits further out: od 100 and dist 80 put index 0 at 100 px and index 2 at 260
  // px.
  s.radius = s.od + s.dist * s.idx;
  return s;
}

void SetPoint(oTween* tw, int kx, int ky, Pt p) {
  tw->SetPatternConfig(kx, to_unsigned_x(p.x));
  tw->SetPatternConfig(ky, to_unsigned_y(p.y));
}

void Snap(oEnemy& e) {
  e.SnapToBody();
}

void Init(oEnemy& e) {
  const Slot s = SlotOf(e);
  const double t0 = e.GetActionEndTime();
  oTween* tw = boss::MakeTween(e, oMoveToTarget::StaticType(), t0, false, 1000);
  SetPoint(tw, CFG_FROM_X, CFG_FROM_Y, s.boss);
  SetPoint(tw, CFG_TO_X, CFG_TO_Y, boss::Along(s.boss, s.radius, s.dir));
  tw->SetPatternConfig(CFG_MOVE_TIME, 1000);
  tw->SetPatternConfig(CFG_MOVE_EASE, EASE_OUT_CIRC);
  e.AddTween(tw);
}

void Orbit(oEnemy& e) {
  const Slot s = SlotOf(e);
  boss::Circle(e, s.boss, s.radius, s.dir, s.orbit_a_speed, s.clockwise, e.GetActionEndTime(),
               false);
}

void OrbitToTarget(oEnemy& e) {
  const Slot s = SlotOf(e);
  // EASE_OUT_BACK carries the minion a little past dir2 before it settles there.
  boss::AddArc(e, {s.boss, s.radius, s.dir, s.dir2, s.clockwise, s.orbit_time, EASE_OUT_BACK},
               e.GetActionEndTime());
}

// Legs of an orbit-and-stop member: sweep and direction, the direction
// either fixed or taken from the minion.
enum class Turn { kMinion, kOpposite, kCw, kCcw };
struct LegRow {
  double sweep;
  Turn turn;
};

// Each leg is an arc of orbit_time followed by a rest of hold. With both at 1000, the arcs start
// at 0, 2000 and 4000 ms and the rests at 1000, 3000 and 5000. Passing false for reads_scale makes
// a phase ignore the minion's do_scale.
void Legs(oEnemy& e, std::span<const LegRow> legs, double hold, bool reads_scale) {
  const Slot s = SlotOf(e);
  // Read before the loop, because adding tweens moves the action end on while the leg times count
  // from the start of the whole move.
  const double t0 = e.GetActionEndTime();
  const double ot = s.orbit_time;
  double a = s.dir;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const double n = static_cast<double>(i);
    bool cw = s.clockwise;
    if (legs[i].turn == Turn::kOpposite) cw = !cw;
    if (legs[i].turn == Turn::kCw) cw = true;
    if (legs[i].turn == Turn::kCcw) cw = false;
    // Not wrapped into 0 to 360, so the arc keeps its full sweep and direction: 240 clockwise from
    // 0 ends at -240, and the next leg goes on from there.
    const double next = cw ? a - legs[i].sweep : a + legs[i].sweep;
    boss::AddArc(e, {s.boss, s.radius, a, next, cw, ot, EASE_INOUT_QUAD}, t0 + n * (ot + hold));
    const double hold_start = t0 + (n + 1) * ot + n * hold;
    const bool pulse = reads_scale && s.do_scale;
    oTween* h = boss::MakeTween(e, oPauseOrbitAngle::StaticType(), hold_start, true, hold);
    if (pulse) h->InitPattern(&oScalePunch::StaticType());
    h->SetPatternConfig(CFG_RADIUS, s.radius);
    // The rest must use the angle the arc ended on, or the minion would jump between the two.
    h->SetPatternConfig(CFG_ANGLE_FROM, next);
    SetPoint(h, CFG_CENTER_X, CFG_CENTER_Y, s.boss);
    e.AddTween(h);
    if (pulse) {
      boss::Spawn(e, hold_start + 100, "base",
                  {{"_intro_time", 0},
                   {"_outro_time", 0},
                   {"_interval", 450},
                   {"_num_to_spawn", 2},
                   {"_num_per_wave", 1},
                   {"_obj_spawned_sfx", static_cast<int>(SFX_HAZARD_ACTIVE)}});
    }
    a = next;
  }
}

void Stop_01_03(oEnemy& e) {
  // Three sweeps of 240 make two full turns, so the last rest is back at the starting angle.
  constexpr std::array<LegRow, 3> kLegs = {
      {{240, Turn::kMinion}, {240, Turn::kMinion}, {240, Turn::kMinion}}};
  Legs(e, kLegs, 1000, true);
}

void Stop_02_01(oEnemy& e) {
  constexpr std::array<LegRow, 3> kLegs = {
      {{120, Turn::kMinion}, {120, Turn::kMinion}, {120, Turn::kMinion}}};
  Legs(e, kLegs, 1500, false);
}

// Swings back and forth: the first leg turns against the minion's direction.
void Stop_02_02(oEnemy& e) {
  std::array<LegRow, 10> legs{};
  for (std::size_t i = 0; i < legs.size(); ++i) {
    // The legs cancel in pairs: a clockwise minion at 0 goes to 180 and back to 0, so all ten end
    // where they began.
    legs[i] = {180, i % 2 == 0 ? Turn::kOpposite : Turn::kMinion};
  }
  Legs(e, legs, 200, false);
}

void Stop_02_03(oEnemy& e) {
  constexpr std::array<LegRow, 1> kLegs = {{{360, Turn::kMinion}}};
  Legs(e, kLegs, 500, false);
}

// Six legs in fixed directions that sum to no net turn.
void Stop_03_03(oEnemy& e) {
  // From 0 the legs end at -240, -140, 10, -40, 160 and 0. The minion's clockwise flag has no say
  // here.
  constexpr std::array<LegRow, 6> kLegs = {{{240, Turn::kCw},
                                            {100, Turn::kCcw},
                                            {150, Turn::kCcw},
                                            {50, Turn::kCw},
                                            {200, Turn::kCcw},
                                            {160, Turn::kCw}}};
  Legs(e, kLegs, 1000, true);
}

// Flies straight away from the boss after 100 ms and dies off the field.
void TweenOut(oEnemy& e) {
  const Slot s = SlotOf(e);
  e._act_margin_x = 50;
  e._act_margin_y = 50;
  // Taken from where the two stand and not from dir, since a sweep may have left the minion at
  // another angle.
  const double d = boss::DirectionTo(s.boss, boss::PlaceOf(e, e.GetActionEndTime()));
  oTween* tw = boss::MakeTween(e, oMoveAlongAngle::StaticType(), e.GetActionEndTime() + 100, false,
                               CFG_FOREVER);
  tw->SetPatternConfig(CFG_SPEED, 360);
  tw->SetPatternConfig(CFG_DIRECTION, d);
  e.AddTween(tw);
}

}  // namespace

RUQ_BOSS_MEMBER(oBossMove_F_Follow_init, Init, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit, Orbit, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_To_Target, OrbitToTarget, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_and_stop_01_03, Stop_01_03, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_and_stop_02_01, Stop_02_01, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_and_stop_02_02, Stop_02_02, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_and_stop_02_03, Stop_02_03, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Orbit_and_stop_03_03, Stop_03_03, Snap);
RUQ_BOSS_MEMBER(oBossMove_F_Follow_Tween_out, TweenOut, Snap);
