/*
 * Builds the actions of the fire boss: a homing move, then a path, a turn or an endless circle,
 * with spawners of orbiting minions started at the arrival time t1. Spawners are mostly made for
 * the same moment and told apart by their direction or their _intro_time, not by separate start
 * times. What happens to the minions afterwards is decided by the end hook given at registration:
 * some phases release them, some also destroy fireballs of one size, and others have no hook. The
 * wait is split in two, with F_Stop_prev bringing in minions and F_Stop moving the boss and
 * sending them off at a hit.
 */
#include "bosspatterns/oBossMove_F.h"

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/member.h"
#include "core/art.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "flow/oSpawner.h"
#include "hostiles/oFireBall_XL.h"
#include "objects/tween_peer.h"

namespace {

using boss::Pt;
constexpr int A = ENEMY_STATE_ATTACK;
constexpr int N = ENEMY_STATE_NORMAL;

Pt First(const std::vector<Pt>& pts) {
  return pts.empty() ? Pt{} : pts.front();
}

// A full turn from the top of the circle about (450, 320).
boss::Arc Turn(bool clockwise, double time) {
  // Both directions sweep 360 degrees, from 90 up to 450 or down to -270, and the sign of the
  // sweep has to agree with the clockwise flag. The turn starts and ends at (450, 240).
  return {{450, 320}, 80, 90, clockwise ? -270.0 : 450.0, clockwise, time, EASE_LINEAR};
}

void Release(oEnemy& e) {
  boss::ReleaseMinions(e);
}
void ReleaseAndSmall(oEnemy& e) {
  boss::ReleaseMinions(e);
  boss::DestroyAll(e.world(), "oFireBall_s");
}
void ReleaseAndMedium(oEnemy& e) {
  boss::ReleaseMinions(e);
  boss::DestroyAll(e.world(), "oFireBall_m");
}

void F_01_2(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 230}, e.GetActionEndTime());
  boss::AddArc(e, Turn(false, 14000), t1);
  boss::Look(e, t1, A);
  // A row holds an intro time and two directions, and the inner loop makes one spawner for each
  // direction, twelve in total. All are made for t1, so the intro time alone staggers them: the
  // second row uses 2000 with directions 0 and 270.
  constexpr double kPairs[6][3] = {{0, 0, 80},      {2000, 0, 270}, {4000, 270, 180},
                                   {6000, 180, 90}, {8000, 90, 0},  {10000, 0, 270}};
  for (const auto& p : kPairs) {
    for (int k = 1; k <= 2; ++k) {
      boss::Spawn(e, t1, "f01", {{"_intro_time", p[0]}, {"_outro_time", 0}, {"_dir", p[k]}});
    }
  }
}

void F_01_1(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const auto pts = boss::PathPoints(e.world(), "path_fire_01_1");
  boss::Look(e, t0, N);
  const double t1 = boss::Home(e, First(pts), t0);
  boss::Look(e, t1, A);
  // Three spawners with the same start, separated only by intro times 3000 ms apart.
  for (double intro : {0.0, 3000.0, 6000.0}) {
    boss::Spawn(e, t1, "base",
                {{"_outro_time", 0}, {"_orbit_a_speed", 40}, {"_intro_time", intro}});
  }
  boss::WalkChained(e, pts, t1, 6000, EASE_INOUT_BACK);
}

void F_01_3(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_fire_01_3");
  const double t1 = boss::Home(e, First(pts), e.GetActionEndTime());
  boss::Look(e, t1, A);
  // Two single minions on opposite sides, then two groups of four below, which makes ten. The
  // value given for _block_color1 is not used as a colour; naming the field is enough to copy the
  // second recolour.
  for (double dir : {90.0, 270.0}) {
    boss::Spawn(e, t1, "f02",
                {{"_intro_time", 0},
                 {"_outro_time", 0},
                 {"_dir", dir},
                 {"_num_to_spawn", 1},
                 {"_num_per_wave", 1},
                 {"_od", 90},
                 {"_do_scale", true},
                 {"_block_color1", true}});
  }
  for (double dir : {0.0, 180.0}) {
    boss::Spawn(e, t1, "f02",
                {{"_intro_time", 0},
                 {"_outro_time", 0},
                 {"_dir", dir},
                 {"_num_to_spawn", 4},
                 {"_num_per_wave", 4},
                 {"_block_sprite", art::kMinionArm}});
  }
  // The still second after each leg adds nothing after the last.
  boss::WalkChained(e, pts, t1, 3000, EASE_INOUT_BACK, 1000);
}

void F_02_2(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const auto pts = boss::PathPoints(e.world(), "path_fire_02_2");
  boss::Look(e, t0, N);
  const double t1 = boss::Home(e, First(pts), t0);
  // Timed back from the arrival, so the attack look leads the first leg by 2000 ms.
  boss::Look(e, t1 - 2000, A);
  boss::WalkSlotted(e, pts, t1, 4000, 4000, EASE_OUT_SINE);
  for (double dir : {30.0, 210.0}) {
    boss::Spawn(e, t1, "f05", {{"_intro_time", 0}, {"_outro_time", 0}, {"_dir", dir}});
  }
}

// Four rings that leave by themselves: no end hook.
void F_02_3(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 240}, e.GetActionEndTime());
  boss::Look(e, t1, A);
  struct Ring {
    double intro, outro, count, dir, od;
    int sprite;
    bool clockwise;
  };
  // Count times dir is 360 in each row (3 x 120, 6 x 60, 8 x 45, 10 x 36), so dir here is the
  // angle between neighbours of an even ring. Change the two together. The intro times bring in a
  // ring every 5000 ms, alternating in direction.
  constexpr Ring kRings[] = {{0, 0, 3, 120, 100, art::kFireMinion, false},
                             {5000, 0, 6, 60, 140, art::kFireMinion, true},
                             {10000, 0, 8, 45, 180, art::kMinionArm, false},
                             {15000, 5000, 10, 36, 240, art::kMinionArm, true}};
  // Does the steps of Spawn by hand, because _clockwise is written for some rings only and an
  // initializer list cannot leave an entry out. Both Apply calls have to come before AddSpawner.
  for (const Ring& r : kRings) {
    oSpawner* s = e.CreateSpawner(t1, "f04");
    if (!s) continue;
    boss::Apply(*s, {{"_intro_time", r.intro},
                     {"_outro_time", r.outro},
                     {"_num_to_spawn", r.count},
                     {"_num_per_wave", r.count},
                     {"_dir", r.dir},
                     {"_od", r.od},
                     {"_block_sprite", r.sprite}});
    if (r.clockwise) boss::Apply(*s, {{"_clockwise", true}});
    e.AddSpawner(s);
  }
  boss::AddArc(e, Turn(false, 17000), t1);
}

void F_02_1(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 240}, e.GetActionEndTime());
  boss::Look(e, t1, A);
  // Three directions 120 degrees apart, spread evenly round the boss.
  for (double dir : {30.0, 150.0, 270.0}) {
    boss::Spawn(e, t1, "f03", {{"_intro_time", 0}, {"_outro_time", 0}, {"_dir", dir}});
  }
  boss::AddArc(e, Turn(true, 17000), t1);
}

// Only a hit ends it: the circle never runs out.
void F_03_2(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 120}, e.GetActionEndTime());
  boss::Look(e, t1, A);
  boss::Spawn(e, t1, "f07", {{"_intro_time", 0}, {"_outro_time", 4000}});
  boss::Spawn(e, t1, "f04",
              {{"_intro_time", 0},
               {"_outro_time", 0},
               {"_num_to_spawn", 6},
               {"_num_per_wave", 6},
               {"_dir", 60},
               {"_od", 120},
               {"_block_sprite", art::kMinionArm},
               {"_block_loop", true},
               {"_clockwise", true}});
  // At 24 degrees a second a lap takes 15 seconds. The start is not snapped here, unlike in the
  // legs and arcs.
  boss::Circle(e, {450, 230}, 130, 90, 24, true, t1, false);
}

void F_03_3(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 240}, e.GetActionEndTime());
  boss::Look(e, t1, A);
  boss::Spawn(e, t1, "f08", {});
  boss::Spawn(e, t1, "f09", {});
  // The circle's top, 80 above (450, 320), is the point (450, 240) that the boss has just homed
  // to, so it enters the circle where it stands.
  boss::Circle(e, {450, 320}, 80, 90, 24, true, t1, false);
}

void F_03_1(oEnemy& e) {
  const double t1 = boss::Home(e, {450, 240}, e.GetActionEndTime());
  boss::Look(e, t1, A);
  boss::Spawn(e, t1, "f06", {{"_intro_time", 0}, {"_outro_time", 4000}});
  // Two spawners facing each other, both made for t1 with no intro time.
  for (double dir : {90.0, 270.0}) {
    boss::Spawn(e, t1, "base",
                {{"_intro_time", 0}, {"_outro_time", 0}, {"_orbit_a_speed", 40}, {"_dir", dir}});
  }
  boss::AddArc(e, Turn(true, 17000), t1);
}

// Three single minions that circle until the next hit sends them away.
void F_Stop_prev(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  for (double dir : {90.0, 220.0, 330.0}) {
    boss::Spawn(e, t0, "base",
                {{"_intro_time", 0},
                 {"_outro_time", 0},
                 {"_num_to_spawn", 1},
                 {"_num_per_wave", 1},
                 {"_od", 100},
                 {"_clockwise", false},
                 {"_orbit_a_speed", 30},
                 {"_block_sprite", art::kFireMinion},
                 {"_block_color1", true},
                 {"_dir", dir}});
  }
}

// At the end of each turn by time nothing happens; only the hand-over at a
// hit sends the wait's minions away.
void StopHook(oEnemy& e) {
  if (!e.enemy_hit_acting) return;
  // The margins are set ahead of the release so that they are in place when the minions start to
  // depart.
  set_minion_margins(e.world(), 50, 50);
  boss::ReleaseMinions(e);
}

void F_Stop(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const boss::Pt here = boss::PlaceOf(e, t0);
  // With y growing downwards, a centre 10 below the boss puts the boss at the top of a circle of
  // radius 10, which is angle 90. The turn therefore starts without a jump, and after 360 degrees
  // in 4000 ms it ends where it began, so repeats do not drift.
  boss::AddArc(e, {{here.x, here.y + 10}, 10, 90, 450, false, 4000, EASE_LINEAR}, t0);
}

}  // namespace

RUQ_BOSS_MEMBER(oBossMove_F_01_1, F_01_1, Release);
RUQ_BOSS_MEMBER(oBossMove_F_01_2, F_01_2);
RUQ_BOSS_MEMBER(oBossMove_F_01_3, F_01_3, Release);
RUQ_BOSS_MEMBER(oBossMove_F_02_1, F_02_1, Release);
RUQ_BOSS_MEMBER(oBossMove_F_02_2, F_02_2, Release);
RUQ_BOSS_MEMBER(oBossMove_F_02_3, F_02_3);
// The second step of the hook differs by phase: this one and F_03_2 destroy oFireBall_s, F_03_3
// destroys oFireBall_m.
RUQ_BOSS_MEMBER(oBossMove_F_03_1, F_03_1, ReleaseAndSmall);
RUQ_BOSS_MEMBER(oBossMove_F_03_2, F_03_2, ReleaseAndSmall);
RUQ_BOSS_MEMBER(oBossMove_F_03_3, F_03_3, ReleaseAndMedium);
// Registered without a hook, so its minions stay when this entry ends; StopHook on the entry below
// releases them at a hit.
RUQ_BOSS_MEMBER(oBossMove_F_Stop_prev, F_Stop_prev);
RUQ_BOSS_MEMBER(oBossMove_F_Stop, F_Stop, StopHook);
