// What each boss spawner type puts out: when, from where, heading where and
// how fast, with the counts and fields a boss pattern may change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "boss_field.h"
#include "core/art.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/oCloud_XL.h"
#include "hostiles/oFireBall_XL.h"
#include "hostiles/oWind_XL.h"
#include "hostiles/regular_enemies.h"

namespace {

// Serves two ends: a row uses it for a value that is not checked, and Cfg returns it for a key
// that was not set. NaN is unequal even to itself, so test for it with std::isnan and not with ==.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// One checked spawn. The trailing fields default to kAny, so a row can stop after the direction
// and leave speed, acceleration and colour unchecked.
struct Expect {
  double n;  // spawn number from 1
  double t;
  double x, y;  // from the boss, or field points when the row says so
  double dir;   // heading of a shot, body direction of an enemy
  double speed = kAny;
  double accel = kAny;
  double color = kAny;
};

// One spawner run. A null change leaves the spawner as the boss created it. Only the spawns listed
// in expect are looked at one by one; count still catches a missing or surplus object among the
// others.
struct Row {
  const eng::TypeInfo* boss;
  const char* type;
  std::function<void(oSpawner_Boss&)> change;
  bool moving;       // the boss sways while the spawner runs
  bool field_point;  // x, y are field coordinates
  double count;      // objects put out in all
  std::vector<Expect> expect;
};

struct Spawners : BossField {
  // Direction an object was given: an enemy's body's, a shot's configuration.
  double DirOf(const Spawn& s) {
    // An enemy's direction was copied from its body at the moment of the spawn, so it is still
    // right if the enemy has since turned or gone.
    if (s.enemy) return s.body_dir;
    auto it = s.cfg.find(CFG_DIRECTION);
    if (it != s.cfg.end()) return it->second;
    // Else the heading the spawner gave it.
    return s.oa;
  }
  // A key the spawner did not set gives NaN. That fails ExpectNear when the row wants a number,
  // because a difference with NaN is not within the tolerance, so a lost setting does not pass
  // unnoticed.
  static double Cfg(const Spawn& s, int key) {
    auto it = s.cfg.find(key);
    return it == s.cfg.end() ? kAny : it->second;
  }
};

// Only a NaN in want skips the check. The order is want, got, so swapping the arguments would turn
// a missing setting into a silent pass.
void ExpectNear(double want, double got, const char* what) {
  if (std::isnan(want)) return;
  EXPECT_NEAR(got, want, 1e-6) << what;
}

// Each row makes a boss and a spawner at game time 1000, runs them past the spawner's computed end
// through Run, and compares the recorded spawns with the row.
TEST_F(Spawners, EachTypePutsOutItsObjectsOnTime) {
  const eng::TypeInfo* cloud = &oCloud_XL::StaticType();
  const eng::TypeInfo* wind = &oWind_XL::StaticType();
  const eng::TypeInfo* heart = &oFireBall_XL::StaticType();
  // Times are game times and include the 1000 at which the spawner is made. The cry1 shots come
  // 255 ms apart, so spawn 31 is due at 2000 + 30 * 255 = 9650, and by then the fan has turned
  // three times: 270 - 3 * 28 = 186.
  const Row rows[] = {
      {cloud,
       "base",
       nullptr,
       false,
       false,
       10,
       {{1, 1000, 50, -16, 40, 60, 300, 22},
        {2, 1250, 50, -16, 80, 60, 300, 21},
        {3, 1850, -50, -16, 200, 120, 300, 22},
        {5, 2700, -70, -16, 160, 240},
        {8, 3800, 60, -16, 10, 120},
        {10, 4650, -5, -16, 140, 240}}},
      // The fan turns 28 degrees every ten tears and speeds up.
      {cloud,
       "cry1",
       nullptr,
       false,
       false,
       70,
       {{1, 2000, -50, -16, 270, 60, 200, 12},
        {11, 4550, -50, -16, 242, 120, 200, 22},
        {20, 6845, -50, -16, 242, 120, 200, 11},
        {31, 9650, -50, -16, 186, 240, 180},
        {61, 17300, -50, -16, 102, 420, 450},
        {70, 19595, -50, -16, 102, 420, 450, 21}}},
      {cloud,
       "cry2",
       nullptr,
       false,
       false,
       6,
       {{1, 2000, -50, -16, 186, 180, 220, 18},
        {2, 2000, -50, -16, 158, 240, 250, 19},
        {3, 2600, -50, -16, 186, 180, 220, 20}}},
      {cloud,
       "cry2",
       [](oSpawner_Boss& s) { s._mode = 0; },
       false,
       false,
       6,
       {{1, 2000, -50, -16, 242, 120, 200, 12}, {2, 2000, -50, -16, 130, 360, 280, 13}}},
      {cloud,
       "cry2",
       [](oSpawner_Boss& s) { s._mode = 2; },
       false,
       false,
       6,
       {{1, 2000, -50, -16, 191.6, 180, 220, 14}, {2, 2000, -50, -16, 172, 240, 250, 15}}},
      {cloud,
       "cry3",
       nullptr,
       false,
       false,
       10,
       {{1, 1700, -50, -16, 85, 420, 450, 12}, {10, 3995, -50, -16, 85, 420, 450, 11}}},
      {cloud,
       "cry4",
       nullptr,
       false,
       false,
       8,
       {{1, 2600, -50, -16, 90, 240, 400, 12},
        {2, 2850, -50, -16, 90, 240, 400, 13},
        {3, 8250, -50, -16, 90}}},
      // Both squads 1 ms apart: all six at once, three on each side.
      {cloud,
       "cloud_s1",
       nullptr,
       false,
       false,
       6,
       {{1, 1500, -115, -16, 180},
        {2, 1500, -235, -16, 180},
        {3, 1500, -355, -16, 180},
        {4, 1501, 115, -16, 0},
        {5, 1501, 235, -16, 0},
        {6, 1501, 355, -16, 0}}},
      {cloud,
       "cloud_s2",
       nullptr,
       false,
       false,
       2,
       {{1, 1500, -100, -100, 0}, {2, 1501, 100, 100, 180}}},
      {cloud,
       "cloud_s3",
       nullptr,
       true,
       false,
       3,
       {{1, 1000, 0, 150, 180}, {2, 3000, 0, 150, 0}, {3, 5000, 0, 100, 180}}},
      {cloud,
       "cloud_s3",
       [](oSpawner_Boss& s) { s._start_dir = 1; },
       false,
       false,
       3,
       {{1, 1000, 0, 150, 0}, {2, 3000, 0, 150, 180}}},
      {wind, "base", nullptr, false, false, 1, {{1, 1000, -25, 0, 180}}},
      {wind,
       "wind01",
       nullptr,
       true,
       false,
       6,
       {{1, 1500, -25, 0, 180, 120, 60}, {2, 4500, -25, 0, 180, 120, 60}}},
      {wind, "swind01", nullptr, true, false, 2, {{1, 1500, 0, 0, 180}, {2, 1600, 0, 0, 0}}},
      {wind,
       "swind02",
       [](oSpawner_Boss& s) {
         // Holds one offset per spawn, added to the boss's y: the first object comes 40 above the
         // boss and the second 60 below, as y grows downwards.
         s._y_offset = {-40, 60};
       },
       false,
       false,
       2,
       {{1, 1500, 0, -40, 180}, {2, 1600, 0, 60, 0}}},
      {wind,
       "swind03",
       [](oSpawner_Boss& s) {
         // Holds one heading per spawn, so the first object goes to 0 and the second to 90.
         s._x_dir = {0, 90};
       },
       false,
       false,
       2,
       {{1, 1500, 0, 0, 0}, {2, 1600, 0, 0, 90}}},
      // Field points whatever the boss's position, although the spawner follows it.
      {wind,
       "swind04",
       nullptr,
       true,
       true,
       8,
       {{1, 1500, 100, 550, 90},
        {2, 1500, 200, 550, 90},
        {3, 1500, 700, -30, 270},
        {4, 1500, 800, -30, 270},
        {5, 3500, 100, 550, 90},
        {8, 3500, 800, -30, 270}}},
      {wind,
       "swind05",
       nullptr,
       false,
       true,
       4,
       {{1, 1500, 100, 550, 180}, {2, 3500, 200, 550, 180}, {4, 7500, 800, -30, 180}}},
      {wind,
       "swind06",
       [](oSpawner_Boss& s) { s._dir = 0; },
       true,
       true,
       4,
       {{1, 1500, 100, 100, 0}, {4, 7500, 100, 100, 0}}},
      // Two at a time from below the field.
      {heart,
       "f06",
       nullptr,
       true,
       true,
       12,
       {{1, 1500, 100, 570, kAny},
        {2, 1500, 300, 570, kAny},
        {3, 4500, 500, 570, kAny},
        {12, 16500, 500, 570, kAny}}},
      {heart,
       "f07",
       nullptr,
       false,
       true,
       12,
       {{1, 1500, -50, 50, kAny}, {2, 4500, -50, 400, kAny}, {12, 34500, -50, 100, kAny}}},
      {heart,
       "f08",
       nullptr,
       true,
       true,
       2,
       {{1, 1500, 750, 250, kAny}, {2, 1500, 150, 250, kAny}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.boss->name + " " + row.type + (row.change ? " changed" : ""));
    // The rows share one world, so the bosses and spawned enemies of the row before have to go
    // before the next run.
    for (oEnemy* e : g.world.All<oEnemy>()) g.world.Destroy(e);
    // The expected times are absolute, so the clock goes back to the same start for each row and
    // has to match the timestamp given to CreateSpawner.
    g.SetGameTime(1000);
    oEnemy* boss = Boss(*row.boss);
    auto* s = dynamic_cast<oSpawner_Boss*>(boss->CreateSpawner(1000, row.type));
    ASSERT_NE(s, nullptr);
    if (row.change) row.change(*s);
    // Taken after the change, so that the end belongs to the spawner as it will run.
    const double end = s->CalculateEndTime();
    // The 40 ms beyond the end are two more frames of Run, in which a surplus object would still
    // be recorded and upset the count.
    const auto spawns = Run(boss, s, end + 40, [&] {
      const double t = g.GameTime() / 700;
      // The boss sways 150 to each side and 40 up and down, one round taking 2 * pi * 700 ms,
      // about 4.4 s. Rows with positions from the boss thereby show that the origin follows it,
      // and rows with field points that the origin does not.
      if (row.moving) boss->SnapTo(446 + 150 * std::sin(t), 200 + 40 * std::cos(t));
    });
    // An assertion and not an expectation, because the loop below indexes spawns by the row's
    // numbers and would read past the end of a short list.
    ASSERT_EQ(spawns.size(), static_cast<std::size_t>(row.count));
    for (const Expect& want : row.expect) {
      SCOPED_TRACE("spawn " + std::to_string(static_cast<int>(want.n)));
      const Spawn& got = spawns[static_cast<std::size_t>(want.n - 1)];
      EXPECT_EQ(got.n, want.n);
      // The time is the scheduled one, not that of the frame that made the object. Spawn 2 of the
      // first row is due at 1250, while the 20 ms frames fall on 1240 and 1260, so an exact
      // comparison works.
      EXPECT_EQ(got.t, want.t);
      EXPECT_NEAR(row.field_point ? got.ox : got.rx, want.x, 1e-9);
      EXPECT_NEAR(row.field_point ? got.oy : got.ry, want.y, 1e-9);
      ExpectNear(want.dir, DirOf(got), "direction");
      ExpectNear(want.speed, Cfg(got, CFG_SPEED), "speed");
      ExpectNear(want.accel, Cfg(got, CFG_ACCEL), "acceleration");
      ExpectNear(want.color, Cfg(got, CFG_COLOR), "colour pair");
    }
  }
}

TEST_F(Spawners, ShotsCarryTheirLookAndFall) {
  struct Case {
    const char* type;
    double sprite;
    double accel_dir;
    double followers;  // NaN: not a tear
    double spread;
  };
  const Case cases[] = {
      {"base", WireSprite(art::kCloudShot), 270, kAny, kAny},
      {"cry1", WireSprite(art::kCloudShot), 270, 3, 20},
      {"cry2", WireSprite(art::kCloudShot), 270, 1, 20},
      {"cry3", WireSprite(art::kCloudShot), 270, 3, 6},
      {"cry4", WireSprite(art::kCloudShot), 270, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    g.SetGameTime(1000);
    oEnemy* boss = Boss(oCloud_XL::StaticType());
    oSpawner* s = boss->CreateSpawner(1000, c.type);
    // With a single object to spawn, spawns[0] is the whole result, even for a type such as cry2
    // that puts out two at once.
    s->_num_to_spawn = 1;
    // Runs to game time 3000. The latest first shot is that of cry4 at 2600, so each type has
    // fired by then.
    const auto spawns = Run(boss, s, g.GameTime() + 2000);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(Cfg(spawns[0], CFG_SPRITE), c.sprite);
    EXPECT_EQ(Cfg(spawns[0], CFG_ACCEL_DIR), c.accel_dir);
    EXPECT_EQ(Cfg(spawns[0], CFG_ANGLE), 0);
    auto* tear = g.world.Find<oCloudXL_o1>(spawns[0].obj);
    if (std::isnan(c.followers)) {
      EXPECT_EQ(tear, nullptr);
      continue;
    }
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(tear->follower_count, c.followers);
    EXPECT_EQ(tear->m_oa, c.spread);
    boss->ClearSpawners();
    g.world.Destroy(boss);
  }
}

// The numbers follow from cry4's launch at 240 upwards against an acceleration of 400 downwards:
// it stops after 240 / 400 = 0.6 s, having risen 240 * 240 / (2 * 400) = 72.
TEST_F(Spawners, ACry4TearStopsRising72PxUpAfterSixTenths) {
  g.SetGameTime(1000);
  oEnemy* boss = Boss(oCloud_XL::StaticType());
  oSpawner* s = boss->CreateSpawner(1000, "cry4");
  s->_num_to_spawn = 1;
  const auto spawns = Run(boss, s, 2600 + 20);
  ASSERT_EQ(spawns.size(), 1u);
  auto* tear = g.world.Find<oObstacle>(spawns[0].obj);
  ASSERT_NE(tear, nullptr);
  // The height is measured from the recorded origin and not from the tear's present y, since the
  // tear may already have moved in the frames since its spawn.
  const double y0 = spawns[0].oy;
  double top = y0;
  double top_t = 0;
  // A rise of 600 ms and an equal fall take 1200 ms, so the highest point lies in the middle of
  // the watched span and is not cut off by its end.
  while (g.GameTime() < 2600 + 1200) {
    // Frames of 10 ms, half of Run's, find the top more closely; the 20 ms allowed below for its
    // time are two of them.
    g.world.RunFrame(0.01);
    if (tear->y < top) {
      top = tear->y;
      top_t = g.GameTime();
    }
  }
  EXPECT_NEAR(y0 - top, 72, 0.5);
  EXPECT_NEAR(top_t - 2600, 600, 20);
}

TEST_F(Spawners, WindGustsTakeTheirFormation) {
  struct Case {
    const char* type;
    std::function<void(oSpawner_Boss&)> change;
    int followers;
    std::vector<double> pos, xscale;
    double amplitude, period;  // NaN: the gust's own
  };
  // The position and scale lists have one entry per follower, so their lengths go with the
  // follower count: one for base, three for wind01.
  const Case cases[] = {
      {"base", nullptr, 1, {1}, {0}, kAny, kAny},
      {"wind01", nullptr, 3, {0, 1, 1}, {1, 0, 1}, 30, 2000},
      {"wind01",
       [](oSpawner_Boss& s) {
         // These two fields have to reach the gust as CFG_WOBBLE_AMPLITUDE and CFG_WOBBLE_PERIOD,
         // in place of the 30 and 2000 that an unchanged wind01 gives.
         s._ortho_amplitude = 180;
         s._ortho_interval = 3000;
       },
       3,
       {0, 1, 1},
       {1, 0, 1},
       180,
       3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    g.SetGameTime(1000);
    oEnemy* boss = Boss(oWind_XL::StaticType());
    auto* s = dynamic_cast<oSpawner_Boss*>(boss->CreateSpawner(1000, c.type));
    if (c.change) c.change(*s);
    s->_num_to_spawn = 1;
    // Runs to game time 1700, which takes in the first gust of wind01 at 1500 as well as that of
    // base at 1000.
    const auto spawns = Run(boss, s, g.GameTime() + 700);
    ASSERT_EQ(spawns.size(), 1u);
    auto* gust = g.world.Find<oWindXl_o1>(spawns[0].obj);
    ASSERT_NE(gust, nullptr);
    EXPECT_EQ(gust->follower_count, c.followers);
    EXPECT_EQ(gust->follower_pos, c.pos);
    EXPECT_EQ(gust->follower_xscale, c.xscale);
    // Read from the gust itself, whereas the two checks below use the configuration recorded from
    // the spawner.
    EXPECT_EQ(gust->GetPatternConfig(CFG_SPRITE, -1), WireSprite(art::kWindGust));
    ExpectNear(c.amplitude, Cfg(spawns[0], CFG_WOBBLE_AMPLITUDE), "amplitude");
    ExpectNear(c.period, Cfg(spawns[0], CFG_WOBBLE_PERIOD), "period");
    boss->ClearSpawners();
    g.world.Destroy(boss);
  }
}

// A caller may raise a count or a number per wave beyond a table, or set a
// mode outside it: the last entry is read again, nothing past it.
TEST_F(Spawners, CountsBeyondATableReadItsLastEntry) {
  struct Case {
    const eng::TypeInfo* boss;
    const char* type;
    std::function<void(oSpawner_Boss&)> change;
    double n;  // the spawn checked
    double x, y, dir;
    bool field_point;
  };
  // The expected values repeat the last spawn of the unchanged type: base ends with its tenth shot
  // at 140, so the fourteenth expects 140 too, and cry1's ninetieth keeps the seventh fan's 102. A
  // mode below the table reads the first entry instead: -3 gives the 242 of mode 0. With _pos
  // emptied, swind06 starts from the boss itself.
  const Case cases[] = {
      {&oCloud_XL::StaticType(), "base", [](oSpawner_Boss& s) { s._num_to_spawn = 14; }, 14, -5,
       -16, 140, false},
      {&oCloud_XL::StaticType(), "cry1", [](oSpawner_Boss& s) { s._num_to_spawn = 90; }, 90, -50,
       -16, 102, false},
      {&oCloud_XL::StaticType(), "cry2",
       [](oSpawner_Boss& s) {
         // Mode 7 reads as mode 2, whose headings are 191.6 and 172. The third shot of the wave
         // has no heading of its own and repeats 172.
         s._mode = 7;
         s._num_per_wave = 3;
       },
       3, -50, -16, 172, false},
      {&oCloud_XL::StaticType(), "cry2", [](oSpawner_Boss& s) { s._mode = -3; }, 1, -50, -16, 242,
       false},
      {&oCloud_XL::StaticType(), "cloud_s3", [](oSpawner_Boss& s) { s._num_to_spawn = 5; }, 5, 0,
       100, 180, false},
      {&oWind_XL::StaticType(), "swind01", [](oSpawner_Boss& s) { s._num_to_spawn = 4; }, 4, 0, 0,
       0, false},
      {&oWind_XL::StaticType(), "swind03", [](oSpawner_Boss& s) { s._num_to_spawn = 3; }, 3, 0, 0,
       0, false},
      {&oWind_XL::StaticType(), "swind04", [](oSpawner_Boss& s) { s._num_per_wave = 6; }, 6, 800,
       -30, 270, true},
      {&oWind_XL::StaticType(), "swind05", [](oSpawner_Boss& s) { s._num_to_spawn = 6; }, 6, 800,
       -30, 180, true},
      {&oWind_XL::StaticType(), "swind06", [](oSpawner_Boss& s) { s._pos.clear(); }, 1, 0, 0, 180,
       false},
      {&oFireBall_XL::StaticType(), "f06", [](oSpawner_Boss& s) { s._num_to_spawn = 14; }, 14, 500,
       570, kAny, true},
      {&oFireBall_XL::StaticType(), "f07", [](oSpawner_Boss& s) { s._num_to_spawn = 13; }, 13, -50,
       100, kAny, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss->name + " " + c.type);
    for (oEnemy* e : g.world.All<oEnemy>()) g.world.Destroy(e);
    g.SetGameTime(1000);
    oEnemy* boss = Boss(*c.boss);
    auto* s = dynamic_cast<oSpawner_Boss*>(boss->CreateSpawner(1000, c.type));
    c.change(*s);
    const auto spawns = Run(boss, s, s->CalculateEndTime() + 40);
    // At least n and not exactly n, since raising the number per wave need not leave the total at
    // n. The check only protects the index below.
    ASSERT_GE(spawns.size(), static_cast<std::size_t>(c.n));
    const Spawn& got = spawns[static_cast<std::size_t>(c.n - 1)];
    EXPECT_NEAR(c.field_point ? got.ox : got.rx, c.x, 1e-9);
    EXPECT_NEAR(c.field_point ? got.oy : got.ry, c.y, 1e-9);
    ExpectNear(c.dir, DirOf(got), "direction");
    // Which colour comes is left open here; it only has to lie from 0 to 30. Objects without a
    // colour setting, such as spawned enemies, give NaN and are passed over.
    const double color = Cfg(got, CFG_COLOR);
    if (!std::isnan(color)) {
      EXPECT_GE(color, 0);
      EXPECT_LE(color, 30);
    }
  }
}

TEST_F(Spawners, WithoutATypeOrWithAnUnknownOneComesTheBase) {
  struct Case {
    const eng::TypeInfo* owner;
    const char* type;  // null: none given
  };
  // The near misses show that a name has to match in full and in case: "CRY1" is not cry1.
  const Case cases[] = {
      {&oCloud_XL::StaticType(), nullptr},          {&oCloud_XL::StaticType(), "cry5"},
      {&oCloud_XL::StaticType(), "CRY1"},           {&oWind_XL::StaticType(), nullptr},
      {&oWind_XL::StaticType(), "swind07"},         {&oFireBall_XL::StaticType(), nullptr},
      {&oFireBall_XL::StaticType(), "f10"},         {&oFireBall_XL::StaticType(), "f1"},
      {&oFireBall_XL_Follows::StaticType(), "f01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner->name + " " + (c.type ? c.type : "(none)"));
    oEnemy* owner = Boss(*c.owner);
    // A null name is not passed on; the call without a type argument is the case under test.
    oSpawner* got = c.type ? owner->CreateSpawner(500, c.type) : owner->CreateSpawner(500);
    // Serves as the reference: the result is compared with it field by field, so the test holds no
    // copy of the base numbers and goes on working when they change.
    oSpawner* base = owner->CreateBaseSpawner(500);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(got->_object_index, base->_object_index);
    EXPECT_EQ(got->_num_to_spawn, base->_num_to_spawn);
    EXPECT_EQ(got->_num_per_wave, base->_num_per_wave);
    EXPECT_EQ(got->_interval, base->_interval);
    EXPECT_EQ(got->_intro_time, base->_intro_time);
    EXPECT_EQ(got->_outro_time, base->_outro_time);
    // Checked against the arguments and the owner instead of the reference, since two spawners
    // that were both misplaced would still agree with each other.
    EXPECT_EQ(got->init_timestamp, 500);
    EXPECT_EQ(got->x, owner->x);
    EXPECT_EQ(got->y, owner->y);
    // Neither spawner went through AddSpawner, so the test destroys them itself before the next
    // case.
    g.world.Destroy(got);
    g.world.Destroy(base);
  }
}

}  // namespace
