/*
 * Checks the boss phases against a table of expected end times and against worked details of
 * single phases. A table row gives the room paths a phase walks, or the fixed point it homes to,
 * and a function from the homing end and point count to the action's end. Tests register any
 * paths, create the boss and run a frame, which builds the action; they then read its movers and
 * spawners, or run on to see looks and spawns. The last test walks the same table with a boss kind
 * that has no spawners.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boss_field.h"
#include "core/art.h"
#include "bosspatterns/oBossMove_C.h"
#include "bosspatterns/oBossMove_F.h"
#include "bosspatterns/oBossMove_W.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"

namespace {

using boss::Pt;
using Paths = std::vector<std::pair<std::string, std::vector<Pt>>>;

// n room points from `first`, zigzagging right.
std::vector<Pt> Zigzag(int n, Pt first) {
  std::vector<Pt> pts = {first};
  // With i = 1, 2, 3 this gives (260, 280), (370, 160), (480, 280); only the first point comes
  // from the caller, which lets a path begin where the boss stands or where another path ended.
  for (int i = 1; i < n; ++i) pts.push_back({150.0 + 110 * i, 160.0 + 120 * (i % 2)});
  return pts;
}

constexpr Pt kStart{450, 300};
constexpr Pt kFirst{300, 200};  // every path's first point
const double kH = HomingTime(kStart, kFirst);

// Counts the odd-numbered legs of a course whose leg times alternate, and Floor2 the even-numbered
// ones: 5 legs split into 3 and 2.
double Ceil2(int legs) {
  return std::ceil(legs / 2.0);
}
double Floor2(int legs) {
  return std::floor(legs / 2.0);
}

// One phase and what is expected of it. An empty paths function marks a fixed course, and only
// then does target count; otherwise the homing time is taken to kFirst.
struct Case {
  const char* name;
  const eng::TypeInfo& member;
  const char* kind;
  // The paths the member walks for n points; none for a fixed course.
  std::function<Paths(int n)> paths;
  // Where the boss homes to when the course is fixed.
  Pt target;
  // The action end from the homing end h (t0 = 0) and n.
  std::function<double(double h, int n)> end;
};

Paths One(const char* name, int n) {
  return {{name, Zigzag(n, kFirst)}};
}

// Where end takes a maximum, the longer of the walk and a fixed span decides. W_01_1 shows both
// sides: with 4 points the walk is 3 x 4000 = 12000 and the span of 15500 wins, with 6 points it
// is 20000 and the walk wins. A span without h doesn't move with the homing: W_03_3 ends at 23000
// until h passes 3700.
const Case kCases[] = {
    {"C_01_3", oBossMove_C_01_3::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double, int n) { return std::max(1500.0 * (n - 1), 25800.0); }},
    {"C_01_2", oBossMove_C_01_2::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double h, int n) { return std::max(h + 1500 * (n - 1), h + 23000); }},
    {"C_01_1", oBossMove_C_01_1::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double h, int n) { return std::max(h + 1500 * (n - 1), h + 25100); }},
    {"C_02_1", oBossMove_C_02_1::StaticType(), "cloud",
     [](int n) { return One("path_cloud_02_1", n); }, {},
     [](double h, int n) { return h + 5500 * (n - 1); }},
    {"C_02_2", oBossMove_C_02_2::StaticType(), "cloud",
     [](int n) { return One("path_cloud_02_2", n); }, {},
     [](double h, int n) { return h + 4500 * (n - 1) - 1500; }},
    {"C_02_3", oBossMove_C_02_3::StaticType(), "cloud",
     [](int n) { return One("path_cloud_02_3", n); }, {},
     [](double h, int n) { return h + 4000 * Ceil2(n - 1) + 1500 * Floor2(n - 1); }},
    {"C_03_1", oBossMove_C_03_1::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double h, int n) { return std::max(h + 1250 * (n - 1), h + 19500); }},
    {"C_03_2", oBossMove_C_03_2::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double h, int n) { return std::max(h + 1250 * (n - 1), h + 19500); }},
    {"C_03_3", oBossMove_C_03_3::StaticType(), "cloud",
     [](int n) { return One("path_cloud_main", n); }, {},
     [](double h, int n) { return std::max(h + 1250 * (n - 1), h + 24100); }},
    {"C_Stop", oBossMove_C_Stop::StaticType(), "cloud",
     [](int n) {
       // A closed course: the first and last points stay at (0, 0). With n = 4 the inner ones are
       // (20, -10) and (40, -20); with n = 2 there are none.
       std::vector<Pt> pts(n, Pt{0, 0});
       for (int i = 1; i + 1 < n; ++i) pts[i] = {20.0 * i, -10.0 * i};
       return Paths{{"path_cloud_wait", pts}};
     },
     {}, [](double, int n) { return std::max(1200.0 * (n - 1), 3750.0); }},
    {"W_01_2", oBossMove_W_01_2::StaticType(), "wind",
     [](int n) { return One("path_wind_01_2", n); }, {},
     [](double h, int n) { return std::max(h + 4200 * (n - 1), h + 28300); }},
    {"W_01_1", oBossMove_W_01_1::StaticType(), "wind",
     [](int n) { return One("path_wind_01_1", n); }, {},
     [](double h, int n) { return std::max(h + 4000 * (n - 1), h + 15500); }},
    {"W_01_3", oBossMove_W_01_3::StaticType(), "wind",
     [](int n) { return One("path_wind_01_3", n); }, {},
     [](double h, int n) { return h + 5800 * (n - 1) + 4700; }},
    {"W_02_2", oBossMove_W_02_2::StaticType(), "wind",
     [](int n) {
       // The first path needs four points for both pairs; the second is full.
       const int na = std::max(n, 4);
       // n = 2 is raised to 4, so it expects the same end as n = 4: h + 3 x 1000 + 23500.
       Paths p = One("path_wind_02_2_a", na);
       std::vector<Pt> b = Zigzag(14, p[0].second.back());
       p.push_back({"path_wind_02_2_b", b});
       return p;
     },
     {}, [](double h, int n) { return h + 1000 * (std::max(n, 4) - 1) + 23500; }},
    {"W_02_1", oBossMove_W_02_1::StaticType(), "wind",
     [](int n) { return One("path_wind_02_1", n); }, {},
     [](double h, int n) { return h + 1100 * Ceil2(n - 1) + 3000 * Floor2(n - 1); }},
    {"W_02_3", oBossMove_W_02_3::StaticType(), "wind", nullptr, {450, 220},
     [](double h, int) { return h + 22000; }},
    {"W_03_2", oBossMove_W_03_2::StaticType(), "wind", nullptr, {450, 420},
     [](double h, int) { return h + 22000; }},
    {"W_03_3", oBossMove_W_03_3::StaticType(), "wind", nullptr, {450, 150},
     [](double h, int) { return std::max(23000.0, h + 19300); }},
    {"W_Stop", oBossMove_W_Stop::StaticType(), "wind", nullptr, kStart,
     [](double, int) { return 4000.0; }},
    {"F_01_2", oBossMove_F_01_2::StaticType(), "fire", nullptr, {450, 230},
     [](double h, int) { return h + 14000; }},
    {"F_01_1", oBossMove_F_01_1::StaticType(), "fire",
     [](int n) { return One("path_fire_01_1", n); }, {},
     [](double h, int n) { return std::max(h + 6000 * (n - 1), h + 6000); }},
    {"F_01_3", oBossMove_F_01_3::StaticType(), "fire",
     [](int n) { return One("path_fire_01_3", n); }, {},
     [](double h, int n) { return h + 4000 * (n - 1) - 1000; }},
    {"F_02_2", oBossMove_F_02_2::StaticType(), "fire",
     [](int n) { return One("path_fire_02_2", n); }, {},
     [](double h, int n) { return std::max(h + 4000 * (n - 1), h + 6400); }},
    {"F_02_3", oBossMove_F_02_3::StaticType(), "fire", nullptr, {450, 240},
     [](double h, int) { return h + 20000; }},
    {"F_02_1", oBossMove_F_02_1::StaticType(), "fire", nullptr, {450, 240},
     [](double h, int) { return h + 17000; }},
    {"F_03_1", oBossMove_F_03_1::StaticType(), "fire", nullptr, {450, 240},
     [](double h, int) { return h + 19000; }},
    {"F_Stop_prev", oBossMove_F_Stop_prev::StaticType(), "fire", nullptr, kStart,
     [](double, int) { return 0.0; }},
    {"F_Stop", oBossMove_F_Stop::StaticType(), "fire", nullptr, kStart,
     [](double, int) { return 4000.0; }},
};

struct PhaseCourses : BossField {};

TEST(Phases, ActionEndsFollowFromTheHomingEndAndTheNumberOfPoints) {
  for (const Case& c : kCases) {
    for (int n : {2, 4, 6}) {
      if (!c.paths && n != 2) continue;
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(n) + " points");
      BossWorld f;
      Pt target = c.target;
      if (c.paths) {
        // Paths go in before the first frame, because that frame builds the action from them.
        for (auto& [name, pts] : c.paths(n)) f.Path(name, pts);
        target = kFirst;
      }
      // These two don't home first, so their times count from 0. The std::string makes this a
      // comparison of text; two char pointers would compare addresses.
      const bool homes = c.name != std::string("C_01_3") && c.name != std::string("C_Stop");
      const double h = homes ? HomingTime(kStart, target) : 0;
      oTestBoss* e = f.Boss(c.kind, kStart.x, kStart.y, c.member);
      f.Frame();
      ASSERT_TRUE(e->_pattern_started);
      EXPECT_DOUBLE_EQ(e->GetActionEndTime(), c.end(h, n));
    }
  }
}

TEST(Phases, EndlessPhasesNeverEndByTime) {
  const eng::TypeInfo* endless[] = {&oBossMove_W_03_1::StaticType(),
                                    &oBossMove_F_03_2::StaticType(),
                                    &oBossMove_F_03_3::StaticType()};
  for (const eng::TypeInfo* member : endless) {
    SCOPED_TRACE(member->name);
    BossWorld f;
    // The prefix "oBossMove_" is ten characters long, so index 10 is the letter that tells the
    // families apart.
    oTestBoss* e = f.Boss(member->name[10] == 'W' ? "wind" : "fire", 450, 220, *member);
    f.RunUntil(60000);
    // The bound is a minimum, so an end counted from a later start also passes.
    EXPECT_GE(e->GetActionEndTime(), CFG_FOREVER);
    EXPECT_EQ(e->enemy_pattern_obj, member);
  }
}

// The model phase: legs at t0 + H + 4000 i, its four spawners at t1 with
// their overrides.
TEST(Phases, TheThirdHeartPhaseWalksItsLegsEveryFourSeconds) {
  for (int n : {2, 4, 6}) {
    SCOPED_TRACE(n);
    BossWorld f;
    f.Path("path_fire_01_3", Zigzag(n, kFirst));
    oTestBoss* e = f.Boss("fire", kStart.x, kStart.y, oBossMove_F_01_3::StaticType());
    f.Frame();
    std::vector<double> starts;
    for (oTween* tw : f.Movers(*e, oMoveToTarget::StaticType())) starts.push_back(tw->init_timestamp);
    std::vector<double> want;
    // n points make n - 1 legs: with 4 points the starts are kH, kH + 4000 and kH + 8000.
    for (int i = 0; i + 1 < n; ++i) want.push_back(kH + 4000 * i);
    EXPECT_EQ(starts, want);
    const auto spawners = f.Spawners(*e);
    ASSERT_EQ(spawners.size(), 4u);
    struct Want {
      double dir, count;
      bool pulses;
    };
    // Must stay in the order in which the spawner list returns them, since the loop pairs the two
    // by index.
    const Want wants[] = {{90, 1, true}, {270, 1, true}, {0, 4, false}, {180, 4, false}};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto* s = dynamic_cast<const oTestSpawner*>(spawners[i]);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->kind, "f02");
      EXPECT_DOUBLE_EQ(s->init_timestamp, kH);
      // Start and end coincide, so the spawner has a single moment to fire in; the wave size below
      // equals the whole count.
      EXPECT_DOUBLE_EQ(*s->end_timestamp, kH);
      EXPECT_DOUBLE_EQ(s->_dir, wants[i].dir);
      EXPECT_DOUBLE_EQ(*s->_num_to_spawn, wants[i].count);
      EXPECT_DOUBLE_EQ(s->_num_per_wave, wants[i].count);
      if (wants[i].pulses) {
        EXPECT_DOUBLE_EQ(s->_od, 90);
        // Compared as an optional, so an unset value fails as well as false.
        EXPECT_EQ(s->_do_scale, std::optional<bool>(true));
        EXPECT_EQ(s->_block_color1, s->_block_color2);
      } else {
        EXPECT_EQ(s->_block_sprite, art::kMinionArm);
      }
    }
  }
}

// The look in force at chosen times, with the boss on its start point (no
// homing) unless the row says otherwise.
TEST(Phases, LooksStandAsTheyWereMadeAndWhenTheyFallDue) {
  struct Row {
    const char* name;
    const eng::TypeInfo& member;
    const char* path;
    Pt start;
    double at;  // game ms after the homing end
    int look;
  };
  const Pt first = kFirst;
  // Some rows sit on both sides of a change: C_02_2 is normal at 3960 and attacking at 4060. The
  // 30000 of C_01_3 lies past its action end at 25800, which shows that the last look isn't taken
  // back.
  const Row rows[] = {
      // Both looks of the first leg fall on H: the normal one, made second, stands.
      {"C_02_2 first leg", oBossMove_C_02_2::StaticType(), "path_cloud_02_2", first, 200,
       ENEMY_STATE_NORMAL},
      {"C_02_2 before its first attack", oBossMove_C_02_2::StaticType(), "path_cloud_02_2", first,
       3960, ENEMY_STATE_NORMAL},
      {"C_02_2 first attack", oBossMove_C_02_2::StaticType(), "path_cloud_02_2", first, 4060,
       ENEMY_STATE_ATTACK},
      {"C_01_3 burst", oBossMove_C_01_3::StaticType(), "path_cloud_main", first, 2700,
       ENEMY_STATE_ATTACK},
      {"C_01_3 between bursts", oBossMove_C_01_3::StaticType(), "path_cloud_main", first, 2900,
       ENEMY_STATE_NORMAL},
      {"C_01_3 last burst stays", oBossMove_C_01_3::StaticType(), "path_cloud_main", first, 30000,
       ENEMY_STATE_ATTACK},
      // Homing first: the looks before H come in time order.
      {"C_02_3 after homing", oBossMove_C_02_3::StaticType(), "path_cloud_02_3", kStart, 200,
       ENEMY_STATE_ATTACK},
      {"C_03_3 first hold", oBossMove_C_03_3::StaticType(), "path_cloud_main", first, 3400,
       ENEMY_STATE_ATTACK},
      {"C_03_3 quiet", oBossMove_C_03_3::StaticType(), "path_cloud_main", first, 4000,
       ENEMY_STATE_NORMAL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    BossWorld f;
    f.Path(r.path, Zigzag(6, kFirst));
    oTestBoss* e = f.Boss("cloud", r.start.x, r.start.y, r.member);
    // Type objects are compared by address, as the pattern checks elsewhere do; C_01_3 is the one
    // member in these rows that doesn't home.
    const bool homes = &r.member != &oBossMove_C_01_3::StaticType();
    const double h = homes ? HomingTime(r.start, kFirst) : 0;
    f.RunUntil(h + r.at);
    EXPECT_EQ(e->look, r.look);
  }
}

// With a homing move under 1900 ms the heart's early attack look is over
// before the action is built: the normal look stands all phase.
TEST_F(PhaseCourses, AShortHomingLeavesTheSecondHeartPhaseInItsNormalLook) {
  Path("path_fire_02_2", Zigzag(4, kFirst));
  // Starting 20 pixels from the first point is what keeps the homing move under the 1900 ms limit.
  oTestBoss* e = Boss("fire", kFirst.x + 20, kFirst.y, oBossMove_F_02_2::StaticType());
  RunUntil(5000);
  EXPECT_EQ(e->look, ENEMY_STATE_NORMAL);
}

// Every arc of the third wind phase starts where the one before ended.
TEST_F(PhaseCourses, TheWideningArcsJoinAndHoldBetweenThem) {
  // Created on the phase's homing target, so h is 0 and the arcs' start times can be listed as
  // absolute values.
  oTestBoss* e = Boss("wind", 450, 220, oBossMove_W_02_3::StaticType());
  Frame();
  const auto arcs = Movers(*e, oOrbitToAngle::StaticType());
  ASSERT_EQ(arcs.size(), 6u);
  struct Arc {
    double start, cx, cy, ex, ey;
  };
  // The points imply radii of 30, 80, 120, 160, 200 and 220. For example, the second centre (400,
  // 250) is 80 from the first end (480, 250) and just as far from its own end (400, 330), which is
  // how the arcs join.
  const Arc want[] = {{0, 450, 250, 480, 250},          {3100, 400, 250, 400, 330},
                      {6700, 400, 210, 503.92, 270},    {10300, 365.36, 350, 365.36, 190},
                      {13900, 538.56, 290, 538.56, 90}, {17500, 500.36, 306.66, 331.83, 165.24}};
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    SCOPED_TRACE(i);
    const oTween* a = arcs[i];
    EXPECT_DOUBLE_EQ(a->init_timestamp, want[i].start);
    const double cx = to_signed_x(a->GetPatternConfig(CFG_CENTER_X, 0));
    const double cy = to_signed_y(a->GetPatternConfig(CFG_CENTER_Y, 0));
    // Encoded coordinates are whole pixels.
    EXPECT_NEAR(cx, want[i].cx, 0.7);
    EXPECT_NEAR(cy, want[i].cy, 0.7);
    const boss::Pt end =
        boss::Along({cx, cy}, a->GetPatternConfig(CFG_RADIUS, 0), a->GetPatternConfig(CFG_ANGLE_TO, 0));
    // Looser than the centre's tolerance, because the end is worked out from the already rounded
    // centre.
    EXPECT_NEAR(end.x, want[i].ex, 1.5);
    EXPECT_NEAR(end.y, want[i].ey, 1.5);
  }
  // The small winds come out at the listed times.
  RunUntil(23000);
  // The run passes the phase's end at 22000, so the full comparison below also rules out extra
  // gusts after the last one at 19000.
  const std::vector<double> gusts = Spawned().TimesOf("swind03");
  const std::vector<double> expected = {1300,  4600,  5200,  7200,  7800,  8400,  10500, 11000,
                                        11400, 11700, 13900, 14600, 15000, 15400, 15800, 16200,
                                        17500, 17850, 18200, 18550, 18700, 18800, 18900, 19000};
  // Sorted copies, as only the times matter and not the order they were recorded in; a repeated or
  // missing gust still fails.
  std::vector<double> got = gusts, want_sorted = expected;
  std::sort(got.begin(), got.end());
  std::sort(want_sorted.begin(), want_sorted.end());
  EXPECT_EQ(got, want_sorted);
}

// A path longer than the wobble table walks only the legs the table covers.
TEST_F(PhaseCourses, TheWobbleTableBoundsTheFirstWindsThirdPhase) {
  // 9 points would give 8 legs, but 5 are walked. The first point is the boss's own position, so
  // there's no homing time to add.
  Path("path_wind_01_3", Zigzag(9, {450, 250}));
  oTestBoss* e = Boss("wind", 450, 250, oBossMove_W_01_3::StaticType());
  Frame();
  EXPECT_EQ(Movers(*e, oMoveToTarget::StaticType()).size(), 5u);
  // Six values for five legs: one more than there are moves.
  std::vector<double> amplitudes;
  for (const oSpawner_Boss* s : Spawners(*e)) amplitudes.push_back(s->_ortho_amplitude);
  EXPECT_EQ(amplitudes, (std::vector<double>{10, 30, 60, 100, 150, 180}));
  // 33700, the table's W_01_3 formula for n = 6 and h = 0; all 8 legs would give 51100.
  EXPECT_DOUBLE_EQ(e->GetActionEndTime(), 5800 * 5 + 4700);
}

// A phase on a kind without the spawner types it asks for does no harm.
TEST(Phases, AKindWithoutSpawnersBuildsOnlyItsMoves) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    if (c.paths) {
      for (auto& [name, pts] : c.paths(4)) f.Path(name, pts);
    }
    oTestBoss* e = f.Boss("none", kStart.x, kStart.y, c.member);
    // The id is taken first because e would dangle if the boss were destroyed; the assertion
    // guards the use of e below.
    const eng::InstanceId id = e->id();
    f.RunUntil(500);
    ASSERT_TRUE(f.g.world.Exists(id));
    EXPECT_TRUE(f.Spawners(*e).empty());
  }
}

}  // namespace
