/*
 * Lays out the wind boss's attack phases and its rest as timetables built in one go. An attack
 * phase sends the boss to a starting point with Home, takes the time that returns, and hangs its
 * legs, arcs, spawners and looks on it. Routes come from named paths in the world or from
 * coordinates written here, and the home point is where the following move begins, so that the
 * boss does not jump. Looks are placed by hand beside the moves, so a changed duration needs its
 * look times changed as well.
 */
#include "bosspatterns/oBossMove_W.h"

#include <array>

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/member.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "objects/tween_peer.h"

namespace {

using boss::Pt;
constexpr int A = ENEMY_STATE_ATTACK;
constexpr int N = ENEMY_STATE_NORMAL;

// An empty path gives a default point, so Home still has a target; the leg loops then add nothing.
Pt First(const std::vector<Pt>& pts) {
  return pts.empty() ? Pt{} : pts.front();
}

// Goes by type name across the world, so small winds from other sources are destroyed too.
void KillSmallWinds(oEnemy& e) {
  boss::DestroyAll(e.world(), "oWind_s");
}

void W_01_2(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_wind_01_2");
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  // A cycle is 4200 ms: the boss stands for 3000, then moves for 1200. The first leg runs from h +
  // 3000 to h + 4200 and the second starts at h + 7200. The loop starts at 1 because a leg needs
  // the point before it.
  for (std::size_t i = 1; i < pts.size(); ++i) {
    boss::Leg(e, pts[i - 1], pts[i], h + 4200.0 * static_cast<double>(i - 1) + 3000, 1200,
              EASE_INOUT_BACK);
  }
  // 21 shots at 3 per wave make seven waves, and two gaps of 1000 plus the interval of 2200 make
  // the 4200 ms cycle. The legs above and the looks below rely on these numbers matching.
  boss::Spawn(e, h, "wind01",
              {{"_num_to_spawn", 21},
               {"_interval", 2200},
               {"_intro_time", 0},
               {"_num_per_wave", 3},
               {"_obs_interval", 1000}});
  for (int k = 0; k <= 6; ++k) {
    boss::Look(e, h + 4200 * k, A);
    boss::Look(e, h + 4200 * k + 3000, N);
  }
}

void W_01_1(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_wind_01_1");
  const double h = boss::Home(e, First(pts), e.GetActionEndTime());
  boss::WalkSlotted(e, pts, h, 4000, 4000, EASE_LINEAR);
  boss::Spawn(e, h, "wind01", {});
  // Five cycles of 3000 ms, 2000 in the attack look and 1000 in the normal one; the last change
  // falls at h + 14000.
  for (int k = 0; k <= 4; ++k) {
    boss::Look(e, h + 3000 * k, A);
    boss::Look(e, h + 3000 * k + 2000, N);
  }
}

// The wobble grows from leg to leg; a path longer than the table walks only
// the legs it covers.
void W_01_3(oEnemy& e) {
  constexpr std::array<double, 5> kAmplitude = {10, 30, 60, 100, 150};
  constexpr std::array<double, 5> kPeriod = {600, 1200, 2000, 2600, 3000};
  const auto pts = boss::PathPoints(e.world(), "path_wind_01_3");
  double l = boss::Home(e, First(pts), e.GetActionEndTime());
  // Legs count from 1 and the tables from 0, hence i - 1 below. Five rows cover a path of up to
  // six points.
  for (std::size_t i = 1; i < pts.size() && i <= kAmplitude.size(); ++i) {
    boss::Spawn(e, l, "wind01",
                {{"_num_to_spawn", 5},
                 {"_interval", 800},
                 {"_outro_time", 0},
                 {"_num_per_wave", 1},
                 {"_obs_interval", 0},
                 {"_ortho_amplitude", kAmplitude[i - 1]},
                 {"_ortho_interval", kPeriod[i - 1]}});
    boss::Look(e, l, A);
    l = boss::Leg(e, pts[i - 1], pts[i], l + 5000, 800, EASE_INOUT_BACK);
    // Here l is already the time Leg returned. If that is the leg's end, old l + 5800, the look
    // changes at old l + 4500, 500 ms before the boss moves.
    boss::Look(e, l - 1300, N);
  }
  boss::Look(e, l, A);
  // This last and widest volley stands outside the loop, so it is fired whatever the length of the
  // path.
  boss::Spawn(e, l, "wind01",
              {{"_num_to_spawn", 5},
               {"_interval", 800},
               {"_outro_time", 1000},
               {"_num_per_wave", 1},
               {"_obs_interval", 0},
               {"_ortho_amplitude", 180},
               {"_ortho_interval", 3000}});
  boss::Look(e, l + 4200, N);
}

// Hops along the first path dropping small winds, then glides along the
// second with three dashes. The leg-time table bounds the second path.
void W_02_2(oEnemy& e) {
  constexpr std::array<double, 13> kLegTimes = {2000, 1000, 2000, 2000, 1000, 2000, 2000,
                                                2000, 1000, 2000, 2000, 2000, 2000};
  const auto a = boss::PathPoints(e.world(), "path_wind_02_2_a");
  const auto b = boss::PathPoints(e.world(), "path_wind_02_2_b");
  double t = boss::Home(e, First(a), e.GetActionEndTime());
  // Written as i + 1 < size because size - 1 would wrap round to a huge number on an empty path.
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    oTween* leg = boss::MakeLeg(e, a[i], a[i + 1], t, 1000, EASE_INOUT_BACK);
    if (i == 0 || i == 2) {
      boss::Look(e, t, A);
      boss::Look(e, t + 1000, N);
      boss::Spawn(e, t, "swind02",
                  {{"_intro_time", i == 0 ? 400 : 430},
                   {"_num_to_spawn", 2},
                   {"_interval", i == 0 ? 150 : 140}});
    }
    // Moves t on only after the looks and the spawner have used it as the start of this leg.
    t = e.AddTween(leg);
  }
  for (std::size_t i = 0; i + 1 < b.size() && i < kLegTimes.size(); ++i) {
    const double len = kLegTimes[i];
    // The length itself marks a dash: entries 1, 4 and 8 of the table. Setting another leg to 1000
    // would make it a dash with its own looks.
    const bool dash = len == 1000;
    oTween* leg = boss::MakeLeg(e, b[i], b[i + 1], t, len, dash ? EASE_INOUT_BACK : EASE_LINEAR);
    if (dash) {
      // The attack look comes 300 ms early as a warning and goes as the dash ends.
      boss::Look(e, t - 300, A);
      boss::Look(e, t + 1000, N);
    }
    t = e.AddTween(leg);
  }
}

void W_02_1(oEnemy& e) {
  const auto pts = boss::PathPoints(e.world(), "path_wind_02_1");
  double t = boss::Home(e, First(pts), e.GetActionEndTime());
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // Even legs are dashes of 800 ms with two small winds, odd legs are 3000 ms glides. The normal
    // look returns 200 ms after the dash is over.
    const bool dash = i % 2 == 0;
    if (dash) {
      boss::Look(e, t, A);
      boss::Look(e, t + 1000, N);
      boss::Spawn(e, t, "swind01",
                  {{"_intro_time", 300}, {"_num_to_spawn", 2}, {"_interval", 100}});
    }
    t = boss::Leg(e, pts[i], pts[i + 1], t, dash ? 800 : 3000, EASE_INOUT_BACK);
  }
}

// Six widening arcs, each starting where the one before ended.
void W_02_3(oEnemy& e) {
  // Angles are in degrees, and `to` must lie above `from` for a counterclockwise arc and below it
  // for a clockwise one: 270 to -30 is 300 degrees clockwise.
  struct ArcRow {
    double radius, from, to;
    bool clockwise;
    double time;
  };
  constexpr std::array<ArcRow, 6> kArcs = {{{30, 90, 360, false, 2000},
                                            {80, 0, 270, false, 2500},
                                            {120, 270, -30, true, 2500},
                                            {160, 30, -270, true, 2500},
                                            {200, 150, 450, false, 2500},
                                            {220, 80, -220, true, 2500}}};
  const Pt start{450, 220};
  const double h = boss::Home(e, start, e.GetActionEndTime());
  // The intros count from e_end, but from the second arc on the boss starts moving 1000 ms after
  // that. An intro of 2500 thus runs out 1500 ms into the arc.
  auto gusts = [&](double at, double intro, double count, double interval, eng::Value dirs,
                   double outro = 200) {
    boss::Spawn(e, at, "swind03",
                {{"_intro_time", intro},
                 {"_num_to_spawn", count},
                 {"_interval", interval},
                 {"_outro_time", outro},
                 {"_x_dir", std::move(dirs)}});
  };
  Pt p = start;
  double e_end = h;  // the action end after the previous arc
  double arc_start = h;
  for (std::size_t k = 0; k < kArcs.size(); ++k) {
    const ArcRow& r = kArcs[k];
    // The centre is worked back from where the boss stands. From (450, 220) with radius 30 at
    // angle 90 it is (450, 250); the arc ends at 360, on (480, 250), and the next one, radius 80
    // from angle 0, gets (400, 250).
    boss::Arc arc{boss::OrbitCentre(p, r.radius, r.from),
                  r.radius,
                  r.from,
                  r.to,
                  r.clockwise,
                  r.time,
                  EASE_IN_QUAD};
    oTween* tw = boss::MakeArc(e, arc, arc_start);
    boss::Look(e, arc_start, A);
    boss::Look(e, arc_start + r.time, N);
    switch (k) {
      case 0:
        gusts(e_end, 1300, 1, 150, boss::Numbers({180, 0}));
        break;
      case 1:
        gusts(e_end, 2500, 2, 600, boss::Numbers({0, 0}));
        break;
      case 2:
        gusts(e_end, 1500, 3, 600, boss::Numbers({0, 180, 0}));
        break;
      case 3:
        gusts(e_end, 1200, 2, 500, boss::Numbers({180, 0}));
        gusts(e_end, 2100, 2, 300, boss::Numbers({180, 0}));
        break;
      case 4:
        gusts(e_end, 1000, 1, 400, boss::Numbers({180}));
        gusts(e_end, 1700, 5, 400, boss::Numbers({180, 0, 180, 0, 180}));
        break;
      // Serves the sixth arc; a row added to the table would get these gusts too.
      default:
        gusts(e_end, 1000, 4, 350, boss::Numbers({180, 0, 180, 0}));
        gusts(e_end, 2200, 4, 100, boss::Numbers({180, 0, 180, 0}), 3000);
        break;
    }
    e_end = e.AddTween(tw);
    arc_start = e_end + 1000;
    // Must be the end of this arc, since the next centre is derived from it.
    p = boss::Along(arc.centre, r.radius, r.to);
  }
}

void W_03_3(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const double h = boss::Home(e, {450, 150}, t0);
  // Both streams start at t0 and not at h, so they already blow while the boss is on its way home.
  // They come from opposite sides at different heights.
  boss::Spawn(e, t0, "swind06",
              {{"_num_to_spawn", 14},
               {"_interval", 1500},
               {"_intro_time", 0},
               {"_outro_time", 3500},
               {"_pos", boss::Point(930, 470)},
               {"_dir", 180}});
  boss::Spawn(e, t0, "swind06",
              {{"_num_to_spawn", 14},
               {"_interval", 1500},
               {"_intro_time", 0},
               {"_outro_time", 3500},
               {"_pos", boss::Point(-30, 50)},
               {"_dir", 0}});
  // Angle 90 on the circle round (450, 270) with radius 120 is (450, 150), the home point. Each
  // leg takes off 270 without wrapping, so the ends are -180, -450 and so on.
  double a = 90;
  for (int i = 0; i <= 4; ++i) {
    const double leg = h + 4000 * i;
    boss::AddArc(e, {{450, 270}, 120, a, a - 270, true, 2000, EASE_INOUT_QUAD}, leg);
    // The arc fills the first 2000 ms of a 4000 ms cycle, and the volley starts as the boss comes
    // to rest.
    boss::Spawn(e, leg + 2000, "wind01",
                {{"_num_to_spawn", 2},
                 {"_interval", 800},
                 {"_outro_time", 0},
                 {"_num_per_wave", 1},
                 {"_obs_interval", 0},
                 {"_ortho_amplitude", 10},
                 {"_ortho_interval", 800}});
    boss::Look(e, leg + 2000, A);
    boss::Look(e, leg, N);
    a -= 270;
  }
}

// Ends only by a hit: the circle never runs out.
void W_03_1(oEnemy& e) {
  const double h = boss::Home(e, {450, 220}, e.GetActionEndTime());
  boss::Look(e, h, A);
  double r = h;
  // Both spawners of a set start at the same r, and only the second one's returned time moves r on
  // to the next set.
  for (int set = 0; set < 3; ++set) {
    boss::Spawn(e, r, "swind04", {});
    r = boss::Spawn(e, r, "swind04",
                    {{"_pos", boss::Points({{300, 550}, {400, 550}, {500, -30}, {600, -30}})},
                     {"_intro_time", 5000},
                     {"_outro_time", 2000}});
  }
  // Starts at h although it is queued last, so the boss circles while the sets run. Angle 90 at
  // radius 80 round (450, 300) is the home point (450, 220).
  boss::Circle(e, {450, 300}, 80, 90, 24, true, h, false);
}

void W_03_2(oEnemy& e) {
  const double h = boss::Home(e, {450, 420}, e.GetActionEndTime());
  boss::Look(e, h, A);
  // Six shots from the right edge climb from y 470 to 70 in steps of 80. The returned time starts
  // the second stream, which comes from the left and works downwards from 50 to 450.
  const double second = boss::Spawn(
      e, h, "swind05",
      {{"_num_to_spawn", 6},
       {"_interval", 1500},
       {"_intro_time", 0},
       {"_outro_time", 3500},
       {"_pos",
        boss::Points({{930, 470}, {930, 390}, {930, 310}, {930, 230}, {930, 150}, {930, 70}})},
       {"_dir", 180}});
  boss::Spawn(
      e, second, "swind05",
      {{"_num_to_spawn", 6},
       {"_interval", 1500},
       {"_intro_time", 0},
       {"_outro_time", 3500},
       {"_pos",
        boss::Points({{-30, 50}, {-30, 130}, {-30, 210}, {-30, 290}, {-30, 370}, {-30, 450}})},
       {"_dir", 0}});
  const Pt low{450, 420}, high{450, 100};
  // Even legs go up and odd ones down, starting from the home point at the bottom. Five legs of
  // 3300 ms take 16500 ms and leave the boss at the top.
  for (int k = 0; k <= 4; ++k) {
    const bool up = k % 2 == 0;
    boss::Leg(e, up ? low : high, up ? high : low, h + 3300 * k, 3300, EASE_INOUT_BACK);
  }
}

// A 10 px circle that starts and ends where the boss stands.
void W_Stop(oEnemy& e) {
  const double t0 = e.GetActionEndTime();
  const Pt here = boss::PlaceOf(e, t0);
  // Angle 90 is straight above the centre, so a centre 10 px below the boss puts it on the circle;
  // 90 to 450 is one full turn.
  boss::AddArc(e, {{here.x, here.y + 10}, 10, 90, 450, false, 4000, EASE_LINEAR}, t0);
  boss::Look(e, t0, N);
  boss::Spawn(e, t0, "base", {});
}

}  // namespace

RUQ_BOSS_MEMBER(oBossMove_W_01_1, W_01_1);
RUQ_BOSS_MEMBER(oBossMove_W_01_2, W_01_2);
RUQ_BOSS_MEMBER(oBossMove_W_01_3, W_01_3);
RUQ_BOSS_MEMBER(oBossMove_W_02_1, W_02_1);
RUQ_BOSS_MEMBER(oBossMove_W_02_2, W_02_2, KillSmallWinds);
RUQ_BOSS_MEMBER(oBossMove_W_02_3, W_02_3, KillSmallWinds);
RUQ_BOSS_MEMBER(oBossMove_W_03_1, W_03_1);
RUQ_BOSS_MEMBER(oBossMove_W_03_2, W_03_2);
RUQ_BOSS_MEMBER(oBossMove_W_03_3, W_03_3);
RUQ_BOSS_MEMBER(oBossMove_W_Stop, W_Stop);
