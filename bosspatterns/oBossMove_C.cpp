/*
 * Builds the actions of the cloud boss: movement along path points, cry and cloud spawners, and
 * the looks that go with them. A typical builder homes to the path's first point and takes the
 * returned time h as zero for the rest, so that walk, spawners and looks stay in step however long
 * the homing took. The Member wrapper runs a builder once, on the first update of its entry, which
 * means the whole timetable is laid down in advance. Looks switch to attack around the firing
 * times and back to normal between them.
 */
#include "bosspatterns/oBossMove_C.h"

#include <algorithm>

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/member.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "objects/oMovePatterns.h"
#include "objects/tween_peer.h"

namespace {

using boss::Pt;
constexpr int A = ENEMY_STATE_ATTACK;
constexpr int N = ENEMY_STATE_NORMAL;

std::vector<Pt> Main(oEnemy& e) {
  return boss::PathPoints(e.world(), "path_cloud_main");
}
Pt First(const std::vector<Pt>& pts) {
  // An empty path gives (0, 0), since front() on an empty vector is undefined.
  return pts.empty() ? Pt{} : pts.front();
}

void KillSmallClouds(oEnemy& e) {
  boss::DestroyAll(e.world(), "oCloud_s");
}

// Runs first in Boss1, where the boss already stands on the path's start.
void C_01_3(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  boss::WalkSlotted(e, Main(e), t0, 1500, 1500, EASE_LINEAR);
  // Seven rounds start 4000 ms apart, the last at t0 + 24000. The normal look comes 1200 ms before
  // the next round, so round 1 turns normal at t0 + 2800 and attacks at t0 + 4000. Round 0 skips
  // it, as that time would lie before the action.
  for (int j = 0; j <= 6; ++j) {
    const double t = t0 + 4000 * j;
    boss::Look(e, t, A);
    if (j >= 1) boss::Look(e, t - 1200, N);
    boss::Spawn(e, t, "cry2",
                {{"_intro_time", 400},
                 {"_outro_time", 400},
                 {"_num_to_spawn", 4},
                 {"_interval", 1000},
                 {"_mode", 2}});
  }
}

void C_01_2(oEnemy& e) {
  const auto pts = Main(e);
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  boss::WalkSlotted(e, pts, h, 1500, 1500, EASE_LINEAR);
  // Eight rounds, 3000 ms apart, with _mode going 0, 1, 0, 1 and so on. The normal look falls 700
  // ms before each round but the first, at h + 2300 for round 1.
  for (int j = 0; j <= 7; ++j) {
    const double t = h + 3000 * j;
    boss::Look(e, t, A);
    if (j >= 1) boss::Look(e, t - 700, N);
    boss::Spawn(e, t, "cry2", {{"_intro_time", 400}, {"_outro_time", 400}, {"_mode", j % 2}});
  }
}

void C_01_1(oEnemy& e) {
  const auto pts = Main(e);
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  boss::WalkSlotted(e, pts, h, 1500, 1500, EASE_LINEAR);
  boss::Look(e, h, N);
  // The attack look follows the cry1 spawner, made for h + 5000, by 100 ms.
  boss::Look(e, h + 5100, A);
  boss::Look(e, h + 25000, N);
  boss::Spawn(e, h, "base", {{"_intro_time", 200}, {"_outro_time", 400}});
  boss::Spawn(e, h + 5000, "cry1", {{"_intro_time", 400}, {"_outro_time", 400}});
}

// Each leg: a firing hold, then the move.
void C_02_1(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_cloud_02_1");
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  for (std::size_t i = 1; i < pts.size(); ++i) {
    // A cycle is 5500 ms: 3500 of holding and firing, then a 2000 ms move, so one leg ends just as
    // the next hold begins. For the second leg p is h + 5500, the attack look comes at h + 5000,
    // the move at h + 9000 and the normal look at h + 8500.
    const double p = h + 5500.0 * static_cast<double>(i - 1);
    const double m = p + 3500;
    boss::Spawn(e, p, "cry3", {});
    boss::Leg(e, pts[i - 1], pts[i], m, 2000, EASE_INOUT_SINE);
    // The lower bound matters on the first leg only, where p - 500 would fall into the homing
    // move.
    boss::Look(e, std::max(p - 500, h), A);
    boss::Look(e, m - 500, N);
  }
}

// Fires while it moves; on the first leg both looks fall on H and the
// normal one, made second, stands.
void C_02_2(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_cloud_02_2");
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  for (std::size_t i = 1; i < pts.size(); ++i) {
    // Moves of 3000 ms start every 4500 ms, which leaves 1500 ms of standing. The second leg
    // starts at h + 4500; its normal look falls at h + 3000, as the first move ends, and its
    // attack look at h + 4000.
    const double m = h + 4500.0 * static_cast<double>(i - 1);
    boss::Spawn(e, m, "cry3", {});
    boss::Look(e, std::max(m - 500, h), A);
    boss::Look(e, std::max(m - 1500, h), N);
    boss::Leg(e, pts[i - 1], pts[i], m, 3000, EASE_INOUT_SINE);
  }
}

// Long firing legs and short quiet ones, one after another.
void C_02_3(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_cloud_02_3");
  double t = boss::Home(e, First(pts), e.GetActionEndTime());
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const bool odd = i % 2 == 1;
    if (odd) {
      boss::Spawn(e, t, "cry3", {});
      // Not held to H: on the first leg these may already lie in the past.
      boss::Look(e, t - 500, A);
      boss::Look(e, t - 1500, N);
    }
    // Chained rather than slotted, because the legs alternate between 4000 and 1500 ms. The looks
    // above count back from t, so they must be made before t moves on.
    t = boss::Leg(e, pts[i - 1], pts[i], t, odd ? 4000 : 1500, EASE_INOUT_SINE);
  }
}

// Shared body of C_03_1 and C_03_2, which differ only in the kind of cloud spawner.
void C_03_12(oEnemy& e, const char* clouds) {
  const auto pts = Main(e);
  const Pt p0 = First(pts);
  const double h = boss::Home(e, p0, e.GetActionEndTime());
  boss::WalkSlotted(e, pts, h, 1250, 1250, EASE_LINEAR);
  boss::Spawn(e, h, "cry4", {});
  // Placed by field coordinates, at the middle of the field and the height of the path's first
  // point, with the snap to the boss turned off.
  boss::Spawn(e, h, clouds, {{"snap_to_owner", false}, {"x", FIELD_CENTER_X}, {"y", p0.y}});
  boss::Look(e, h, N);
  // Four attack looks of 1000 ms, 5700 ms apart: h + 1300 to 2300, 7000 to 8000, 12700 to 13700
  // and 18400 to 19400.
  for (int k = 0; k <= 3; ++k) {
    boss::Look(e, h + 1300 + 5700 * k, A);
    boss::Look(e, h + 2300 + 5700 * k, N);
  }
}
void C_03_1(oEnemy& e) {
  C_03_12(e, "cloud_s1");
}
void C_03_2(oEnemy& e) {
  C_03_12(e, "cloud_s2");
}

// Four columns of small clouds that outlive the phase.
void C_03_3(oEnemy& e) {
  const auto pts = Main(e);
  const Pt p0 = First(pts);
  const double h = boss::Home(e, p0, e.GetActionEndTime());
  boss::WalkSlotted(e, pts, h, 1250, 1250, EASE_LINEAR);
  // The count passed in equals the number of offsets in all four calls below; change them
  // together.
  auto column = [&](double start, double count, double interval, eng::Value offsets,
                    double start_dir) {
    boss::Spawn(e, start, "cloud_s3",
                {{"snap_to_owner", false},
                 {"x", FIELD_CENTER_X},
                 {"y", p0.y},
                 {"_num_to_spawn", count},
                 {"_interval", interval},
                 {"_y_offset", std::move(offsets)},
                 {"_start_dir", start_dir}});
  };
  column(h, 2, 2000, boss::Numbers({150, 120}), 0);
  boss::Look(e, h, A);
  // From here on the attack look leads its column, by 1000 ms for the second and third and by 500
  // ms for the last.
  column(h + 6500, 3, 1500, boss::Numbers({100, 200, -100}), 1);
  boss::Look(e, h + 3500, N);
  boss::Look(e, h + 5500, A);
  column(h + 13500, 4, 1200, boss::Numbers({80, -130, 220, -100}), 0);
  boss::Look(e, h + 11000, N);
  boss::Look(e, h + 12500, A);
  column(h + 20500, 5, 900, boss::Numbers({-100, 200, 100, -100, 160}), 1);
  boss::Look(e, h + 19000, N);
  boss::Look(e, h + 20000, A);
}

// One cycle of the wait figure about where the boss stands now.
void C_Stop(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  // The path's points serve as offsets from the boss's place at t0, so a repeat of this wait is
  // laid out around wherever the boss then stands.
  boss::WalkSlotted(e, boss::PathPoints(e.world(), "path_cloud_wait", boss::PlaceOf(e, t0)), t0,
                    1200, 1200, EASE_LINEAR);
  boss::Look(e, t0, N);
  boss::Spawn(e, t0, "base", {});
}

}  // namespace

RUQ_BOSS_MEMBER(oBossMove_C_01_1, C_01_1);
RUQ_BOSS_MEMBER(oBossMove_C_01_2, C_01_2);
RUQ_BOSS_MEMBER(oBossMove_C_01_3, C_01_3);
RUQ_BOSS_MEMBER(oBossMove_C_02_1, C_02_1);
RUQ_BOSS_MEMBER(oBossMove_C_02_2, C_02_2);
RUQ_BOSS_MEMBER(oBossMove_C_02_3, C_02_3);
RUQ_BOSS_MEMBER(oBossMove_C_03_1, C_03_1, KillSmallClouds);
RUQ_BOSS_MEMBER(oBossMove_C_03_2, C_03_2, KillSmallClouds);
// Has no end hook on purpose of its clouds, which stay in the field; the two phases above destroy
// theirs.
RUQ_BOSS_MEMBER(oBossMove_C_03_3, C_03_3);
RUQ_BOSS_MEMBER(oBossMove_C_Stop, C_Stop);
