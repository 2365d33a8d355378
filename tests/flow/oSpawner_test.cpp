/*
 * Checks how a spawner turns its settings into a timetable and into placed, configured objects. A
 * wave starts when its time comes, emits its objects in one frame with the times they were due,
 * and passes each through a chain of hooks that the tests replace or record. The first part covers
 * the shared rules: timing, owner, angles, random streams and icons. The later parts cover the
 * hammer spawner, which can switch from its timetable to single demands, and the presets with
 * their own placement.
 */
#include "flow/oSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "flow/oSpawner_Hammer.h"
#include "flow/oSpawner_presets.h"
#include "hostiles/oObstacle.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oTween.h"
#include "support/game_world.h"
#include "support/recording_graphics.h"

namespace {

// A timed object that is no hazard, so that its spawns can be counted apart.
class oTestSpawned : public oObject {
  ENG_OBJECT(oTestSpawned, oObject)
};
ENG_REGISTER(oTestSpawned);

// One record for each spawn, written inside the hook, so the counters show what the spawner held
// at that moment and not what it held at the end of the frame.
struct Spawned {
  double t;      // the spawn time handed to the hooks
  double frame;  // the frame that made it
  double init;   // its init time afterwards
  double index;  // spawned_index_in_wave
  double wave;   // spawned_waves
};

struct Spawners : ::testing::Test {
  // A spawner started at `start` with intro 100, 10 ms between the objects of
  // a wave, interval 200 and outro 50, recording every spawn.
  oSpawner* Make(double count, double per_wave, double start = 0) {
    auto* s = g.world.Create<oSpawner>(300, 200);
    s->init_timestamp = start;
    s->_intro_time = 100;
    s->_obs_interval = 10;
    s->_interval = 200;
    s->_outro_time = 50;
    s->_num_to_spawn = count;
    s->_num_per_wave = per_wave;
    // With no distance the object starts at the spawner's origin itself, which leaves its position
    // independent of any heading.
    s->SetFixedDistance(0);
    // The two hooks fill two lists in step: this one the times and counters, the next one the ids.
    // Entry i of both lists is the same object.
    s->OnObstacleSpawned = [this](oSpawner& sp, eng::Instance*, double t) {
      spawned.push_back(
          {t, static_cast<double>(g.world.frame()), 0, sp.spawned_index_in_wave, sp.spawned_waves});
    };
    s->BeforePatternInit = [this](oSpawner&, eng::Instance* o, double) { made.push_back(o->id()); };
    return s;
  }
  std::vector<double> Times() const {
    std::vector<double> out;
    for (const Spawned& s : spawned) out.push_back(s.t);
    return out;
  }
  GameWorld g;
  std::vector<Spawned> spawned;
  // Ids are kept instead of pointers, since an object may be destroyed before a test looks at it;
  // Find then returns null.
  std::vector<eng::InstanceId> made;
};

// The end is the time of the last spawn plus the outro. For 5 objects, 2 per wave, the spawns fall
// at 100, 110, 310, 320 and 520, so the end is 570. The partial last wave adds no 10 ms step, as
// it holds one object.
TEST(Spawner, EndOfTheTimetable) {
  struct Case {
    const char* name;
    double count, per_wave;
    std::optional<double> interval;
    double end;
  };
  // Started at 0 with intro 100, objects 10 ms apart within a wave, outro 50.
  const Case cases[] = {
      {"5 objects, 2 per wave", 5, 2, 200, 100 + 10 + 200 + 10 + 200 + 50},
      {"6 objects in one wave", 6, 6, 200, 100 + 50 + 50},
      {"one object", 1, 1, 200, 150},
      {"none", 0, 1, 200, 150},
      {"no interval runs with 1000 ms", 2, 1, std::nullopt, 100 + 1000 + 50},
      {"a non-positive interval too", 2, 1, -5, 100 + 1000 + 50},
      {"no objects per wave count as one", 2, 0, 200, 100 + 200 + 50},
  };
  GameWorld g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = g.world.Create<oSpawner>();
    s->init_timestamp = 0;
    s->_intro_time = 100;
    s->_obs_interval = 10;
    s->_outro_time = 50;
    s->_num_to_spawn = c.count;
    s->_num_per_wave = c.per_wave;
    s->_interval = c.interval;
    EXPECT_EQ(s->CalculateEndTime(), c.end);
    // The result is also stored on the spawner, whose stages and removal go by it.
    EXPECT_EQ(s->end_timestamp, c.end);
  }
}

// An interval counts from the last spawn of a wave, not from its first: with 3 per wave the first
// wave is at 100, 110 and 120, so the next starts at 320.
TEST_F(Spawners, TimetablesSpawnAtTheirTimesAndEndAfterTheOutro) {
  struct Case {
    const char* name;
    double count, per_wave;
    std::vector<double> times;
    double end;
  };
  const Case cases[] = {
      // Each wave begins an interval after the last spawn of the wave before.
      {"5 objects, 2 per wave: a partial last wave", 5, 2, {100, 110, 310, 320, 520}, 570},
      {"6 objects in one wave", 6, 6, {100, 110, 120, 130, 140, 150}, 200},
      {"7 objects, 3 per wave", 7, 3, {100, 110, 120, 320, 330, 340, 540}, 590},
      {"fewer than one per wave counts as one", 2, 0.5, {100, 300}, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spawned.clear();
    made.clear();
    // All cases share one world, so the clock goes back to 0 before each spawner is made; its
    // start time of 0 would otherwise make the whole timetable overdue.
    g.SetGameTime(0);
    eng::InstanceId s = Make(c.count, c.per_wave, 0)->id();
    // Forty more milliseconds, four frames, give the spawner time to pass its end and remove
    // itself.
    g.RunUntil(c.end + 40, 10);
    EXPECT_EQ(Times(), c.times);
    ASSERT_EQ(made.size(), spawned.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      auto* o = g.world.Find<oObstacle>(made[i]);
      ASSERT_NE(o, nullptr);
      // The object's own clock starts at the time in the timetable, not at the frame that made it,
      // so its movement does not depend on the frame rate.
      EXPECT_EQ(o->GetInitTimestamp(), spawned[i].t);
    }
    EXPECT_FALSE(g.world.Exists(s));
  }
}

// The six spawns spread over 50 ms while frames are 20 ms long. They still come together, so the
// later ones are emitted ahead of their time.
TEST_F(Spawners, AWholeWaveComesInOneFrameAndEachWaveInAFrameOfItsOwn) {
  Make(6, 6);
  g.RunUntil(400, 20);
  ASSERT_EQ(spawned.size(), 6u);
  for (const Spawned& s : spawned) EXPECT_EQ(s.frame, spawned[0].frame);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(spawned[j].index, j);
}

TEST_F(Spawners, FramesThreeSecondsLateEmitOneOverdueWavePerFrameAtItsTimes) {
  const eng::InstanceId s = Make(8, 2)->id();
  // The jump makes the whole timetable overdue at once: its last spawn was due at 740.
  g.SetGameTime(3000);
  // Four frames emit the four waves and two are left for the spawner to end. The frames are tiny
  // so that the clock hardly moves between them.
  for (int i = 0; i < 6; ++i) g.world.RunFrame(0.001);
  // Four waves of two, each in its own frame, with the times they were due.
  EXPECT_EQ(Times(), (std::vector<double>{100, 110, 310, 320, 520, 530, 730, 740}));
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(spawned[2 * w].frame, spawned[2 * w + 1].frame);
    if (w > 0) {
      EXPECT_EQ(spawned[2 * w].frame, spawned[2 * w - 1].frame + 1);
    }
    // spawned_waves is already raised when the hook runs, so the first wave reports 1.
    EXPECT_EQ(spawned[2 * w].wave, w + 1);
  }
  EXPECT_FALSE(g.world.Exists(s));
}

// Each object goes through all five hooks before the next one starts, even within one wave.
TEST_F(Spawners, HooksRunInTheirOrderForEachObject) {
  std::vector<std::string> calls;
  oSpawner* s = Make(2, 2);
  s->RandomizeOrigin = [&](oSpawner& sp, double t) {
    calls.push_back("origin " + std::to_string(static_cast<int>(t)));
    // A replaced hook takes the place of the default, so the recording versions call the default
    // themselves; without that the spawner would have no origin, offset or object.
    oSpawner::DefaultRandomizeOrigin(sp, t);
  };
  s->ApplyOffsets = [&](oSpawner& sp, double t) {
    calls.push_back("offsets");
    oSpawner::DefaultApplyOffsets(sp, t);
  };
  s->SpawnObstacle = [&](oSpawner& sp, double t) {
    calls.push_back("spawn");
    return oSpawner::DefaultSpawnObstacle(sp, t);
  };
  s->OnObstacleSpawned = [&](oSpawner&, eng::Instance*, double) { calls.push_back("spawned"); };
  s->BeforePatternInit = [&](oSpawner&, eng::Instance* o, double) {
    // The heading and the init time are still to come.
    calls.push_back("before " +
                    std::to_string(static_cast<int>(static_cast<oObject*>(o)->GetInitTimestamp())));
  };
  g.RunUntil(200, 20);
  const std::vector<std::string> want = {"origin 100", "offsets", "spawn", "spawned", "before 100",
                                         "origin 110", "offsets", "spawn", "spawned", "before 110"};
  EXPECT_EQ(calls, want);
}

// The order of writing decides the direction: the spawner's angle of 90 comes first, the pattern's
// default 0 overwrites it, and the stored settings are applied last. So 90 survives when it is
// stored as a setting too.
TEST_F(Spawners, APatternsDefaultReplacesTheHeadingUnlessConfigured) {
  struct Case {
    const char* name;
    bool configured;
    double direction;
  };
  const Case cases[] = {
      {"the pattern's own direction 0 wins", false, 0},
      {"a stored direction comes last", true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    g.SetGameTime(0);
    oSpawner* s = Make(1, 1);
    s->SetFixedAngle(90);
    s->AddObjectPattern(&oMoveAlongAngle::StaticType());
    // Added twice on purpose: the object must still end up with a single pattern.
    s->AddObjectPattern(&oMoveAlongAngle::StaticType());
    s->AddObjectPatternConfig(CFG_SPEED, 60);
    if (c.configured) s->AddObjectPatternConfig(CFG_DIRECTION, 90);
    g.RunUntil(120, 20);
    ASSERT_EQ(made.size(), 1u);
    auto* o = g.world.Find<oObject>(made[0]);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->_pattern_list.size(), 1u);
    EXPECT_EQ(o->GetPatternConfig(CFG_DIRECTION, -1), c.direction);
    EXPECT_EQ(o->GetPatternConfig(CFG_SPEED, -1), 60);
    g.world.Destroy(o);
  }
}

TEST_F(Spawners, StagesFollowTheClock) {
  // The last spawn is at 1000 + 520, which is where the outro begins.
  oSpawner* s = Make(5, 2, 1000);  // ends at 1570, outro from 1520
  struct Case {
    double time;
    int stage;
  };
  // The first stage lasts 80 % of the intro (80 ms).
  const Case cases[] = {{999, -1}, {1000, 0}, {1079, 0}, {1080, 1}, {1519, 1}, {1520, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    g.SetGameTime(c.time);
    // The update is called directly, so no frame runs in between that could spawn something or
    // move the clock.
    g.world.RunAs(s, [&] { s->OnEarlyUpdate(); });
    EXPECT_EQ(s->spawn_stage, c.stage);
  }
}

TEST_F(Spawners, TheClockLeavesOutTheOwnersPausedTime) {
  oSpawner* s = Make(1, 1, 0);
  // The spawner's clock is the game time less the 500 skipped: at 580 it shows 80, short of the
  // intro of 100, and by 640 it has passed it. The hook gets the spawner's own time, hence 100 and
  // not 600.
  s->time_skipped = 500;
  g.RunUntil(580, 20);
  EXPECT_TRUE(spawned.empty());
  g.RunUntil(640, 20);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].t, 100);
}

TEST_F(Spawners, ObjectsTakeTheOwnersClockAndTheirOffsetFromItsBody) {
  auto* enemy = g.world.Create<oEnemy>(200, 150);
  // The pause is kept on the enemy's body, and that is where the spawned object takes it from.
  enemy->Body()->time_skipped = 40;
  oSpawner* s = Make(1, 1, 0);
  s->SetFixedX(230);
  s->SetFixedY(170);
  enemy->AddSpawner(s);
  g.RunUntil(200, 20);
  ASSERT_EQ(made.size(), 1u);
  auto* o = g.world.Find<oObstacle>(made[0]);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->_owner_enemy_inst, enemy->id());
  EXPECT_EQ(o->time_skipped, 40);
  // The offset is measured from the owner's body at (200, 150), so (230, 170) gives 30 and 20. The
  // spawner's own position of (300, 200) plays no part.
  EXPECT_EQ(o->_offset_x, 30);
  EXPECT_EQ(o->_offset_y, 20);
}

// A spawner that follows a moving owner starts each spawn where the owner
// stood at the spawn's own time, not where the frame that emits it found
// the owner: whichever runs first in a frame, the owner's move or the
// spawner.
TEST(SpawnerOrigin, ASpawnStartsWhereItsMovingOwnerStoodAtTheSpawnTime) {
  // The order of creation is swapped because it settles which of the two runs first in a frame;
  // the start position has to be the same either way.
  for (const bool spawner_first : {false, true}) {
    SCOPED_TRACE(spawner_first);
    GameWorld g;
    auto* enemy = g.world.Create<oEnemy>(200, 150);
    auto make_spawner = [&] {
      auto* s = g.world.Create<oSpawner>(200, 150);
      s->init_timestamp = 0;
      s->_intro_time = 100;
      s->_interval = 200;
      s->_outro_time = 50;
      s->_num_to_spawn = 3;
      s->_num_per_wave = 1;
      s->SetFixedDistance(0);
      return s;
    };
    oSpawner* s = spawner_first ? make_spawner() : nullptr;
    auto* tw = g.world.Create<oTween>(200, 150);
    tw->InitPattern(&oMoveAlongAngle::StaticType());
    tw->init_timestamp = 0;
    tw->SetPatternConfig(CFG_SPEED, 100);
    tw->SetPatternConfig(CFG_DIRECTION, 0);
    enemy->AddTween(tw);
    if (!s) s = make_spawner();
    std::vector<std::pair<double, eng::InstanceId>> made;
    s->BeforePatternInit = [&](oSpawner&, eng::Instance* o, double t) {
      made.push_back({t, o->id()});
    };
    enemy->AddSpawner(s);
    // With 40 ms frames the spawn due at 100 is emitted at 120, and those at 300 and 500 at 320
    // and 520. The late frame would put each one 2 px too far along.
    g.RunUntil(700, 40);  // spawns at 100, 300 and 500 fall between frames
    ASSERT_EQ(made.size(), 3u);
    for (const auto& [t, id] : made) {
      const auto* o = g.world.Find<oObstacle>(id);
      ASSERT_NE(o, nullptr);
      // A speed of 100 px per second is 0.1 px per millisecond, so the spawn at 300 starts at x =
      // 230.
      EXPECT_NEAR(o->xstart, 200 + 0.1 * t, 1e-6) << t;
      EXPECT_EQ(o->ystart, 150);
    }
  }
}

// The later spawns of a wave lie ahead of the frame that emits it, where
// the owner's way is not known yet: the whole wave starts where the owner
// stood at the wave's time, the same whatever the device's frames.
TEST(SpawnerOrigin, AWavesSpawnsStartWhereTheOwnerStoodAtTheWavesTime) {
  // Three frame lengths stand for three devices: the wave time of 100 falls on a frame for 25 ms
  // and between two frames for 40 ms.
  for (const double frame_ms : {40.0, 1000.0 / 60, 25.0}) {
    SCOPED_TRACE(frame_ms);
    GameWorld g;
    auto* enemy = g.world.Create<oEnemy>(200, 150);
    auto* tw = g.world.Create<oTween>(200, 150);
    tw->InitPattern(&oMoveAlongAngle::StaticType());
    tw->init_timestamp = 0;
    tw->SetPatternConfig(CFG_SPEED, 100);
    tw->SetPatternConfig(CFG_DIRECTION, 0);
    enemy->AddTween(tw);
    auto* s = g.world.Create<oSpawner>(200, 150);
    s->init_timestamp = 0;
    s->_intro_time = 100;
    s->_interval = 1000;
    s->_outro_time = 50;
    s->_num_to_spawn = 3;
    s->_num_per_wave = 3;
    s->_obs_interval = 100;  // spawns at 100, 200 and 300, emitted together
    s->SetFixedDistance(0);
    std::vector<eng::InstanceId> made;
    s->BeforePatternInit = [&](oSpawner&, eng::Instance* o, double) { made.push_back(o->id()); };
    enemy->AddSpawner(s);
    g.RunUntil(400, frame_ms);
    ASSERT_EQ(made.size(), 3u);
    for (eng::InstanceId id : made) {
      const auto* o = g.world.Find<oObstacle>(id);
      ASSERT_NE(o, nullptr);
      // All three start at 200 + 0.1 * 100 = 210, also those due at 200 and 300, for which the
      // owner's place would have been 220 and 230.
      EXPECT_NEAR(o->xstart, 210, 1e-6);
    }
  }
}

// An enemy keeps its skipped time on its body, so the owner's 70 has to be passed on to the new
// enemy's body, while the spawn time goes to the enemy itself.
TEST_F(Spawners, AnEmittedEnemyTakesItsTimeAndTheOwnersClockOnItsBody) {
  auto* owner = g.world.Create<oEnemy>(200, 150);
  owner->Body()->time_skipped = 70;
  oSpawner* s = Make(1, 1, 0);
  s->SetSpawnObject(&oEnemy::StaticType());
  owner->AddSpawner(s);
  g.RunUntil(300, 20);
  ASSERT_EQ(made.size(), 1u);
  auto* e = g.world.Find<oEnemy>(made[0]);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetInitTimestamp(), 100);
  EXPECT_EQ(e->Body()->time_skipped, 70);
  // No hammer is bound to it while it has health: worth a line.
  EXPECT_TRUE(g.world.log().Contains("??? :: oEnemy can be hit !!!"));
}

// The counters move on even when no object comes out. If they did not, the spawner would try the
// same spawn again and never reach its end at 550.
TEST_F(Spawners, ASpawnThatYieldsNothingIsCountedAndSkipped) {
  struct Case {
    const char* name;
    const eng::TypeInfo* type;
    std::size_t made;
  };
  const Case cases[] = {
      {"a type not built", nullptr, 0},
      {"an abstract type", &eng::Instance::StaticType(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    g.SetGameTime(0);
    oSpawner* s = Make(3, 1);
    s->SetSpawnObject(c.type);
    const eng::InstanceId id = s->id();
    g.RunUntil(1000, 20);
    EXPECT_EQ(made.size(), c.made);
    EXPECT_FALSE(g.world.Exists(id));  // counted: it ran its timetable out
  }
}

TEST_F(Spawners, AGoneOwnerOrOwnerBodyCountsAsNone) {
  struct Case {
    const char* name;
    bool owner_alive;
  };
  const Case cases[] = {{"the owner's body gone", true}, {"the owner gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    made.clear();
    g.SetGameTime(0);
    oSpawner* s = Make(1, 1);
    s->SetFixedX(330);
    s->SetFixedY(210);
    auto* enemy = g.world.Create<oEnemy>(10, 10);
    // The id is read while the enemy still exists; the checks below need it after the enemy has
    // gone.
    const eng::InstanceId enemy_id = enemy->id();
    enemy->AddSpawner(s);
    g.world.Destroy(enemy->Body());
    if (!c.owner_alive) {
      enemy->_bullet_spawners.clear();  // so that its going leaves the spawner
      g.world.Destroy(enemy);
      // The id of the destroyed enemy is put back by hand, so the spawner holds an owner id that
      // finds no instance.
      s->_owner_id = enemy_id;
    }
    g.RunUntil(200, 20);
    ASSERT_EQ(made.size(), 1u);
    auto* o = g.world.Find<oObstacle>(made[0]);
    ASSERT_NE(o, nullptr);
    // Losing the body does not cost the object its owner, but an owner that is gone is recorded as
    // none.
    EXPECT_EQ(o->_owner_enemy_inst, c.owner_alive ? enemy_id : KVL_NONE);
    // From the spawner's own position, then.
    EXPECT_EQ(o->_offset_x, 30);
    // Without a body the spawner's (300, 200) is the base, so the fixed point (330, 210) gives 30
    // and 10.
    EXPECT_EQ(o->_offset_y, 10);
    g.world.Destroy(enemy_id);
  }
}

// An angle passes through 256 steps of a turn and back to whole degrees. For 2 degrees, 2 * 256 /
// 360 = 1.42 gives step 1, which is 1.41 degrees and so 1. For 3 degrees, 2.13 gives step 2, which
// is 2.81 degrees and so 3.
TEST_F(Spawners, AnglesComeIn256thsOfATurn) {
  struct Case {
    double degrees, got;
  };
  const Case cases[] = {{2, 1}, {3, 3}, {45, 45}, {100, 100}, {180, 180}, {359, 359}};
  oSpawner* s = Make(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    s->SetFixedAngle(c.degrees);
    EXPECT_EQ(s->GetAngle(), c.got);
  }
  // With no lower limit set the spawner falls back to its initial angle, which is returned without
  // the 256 steps.
  s->_a_min.reset();
  s->init_a = 77;
  EXPECT_EQ(s->GetAngle(), 77);
}

// The choice of stream keeps devices in step: a spawner that each device runs draws from the
// cosmetic stream, so it does not move the game's. Networked objects, hammers and the background
// draw from the game stream, the hammers even with the networked flag off.
TEST_F(Spawners, DrawsComeFromTheStreamOfWhereTheSpawnerRuns) {
  struct Case {
    const char* name;
    const eng::TypeInfo* type;
    bool networked;
    bool game_stream;
  };
  const Case cases[] = {
      {"a spawner every device runs", &oSpawner::StaticType(), false, false},
      {"a spawner of networked objects", &oSpawner::StaticType(), true, true},
      {"the hammers'", &oSpawner_Hammer::StaticType(), false, true},
      {"the background's", &oSpawner_Background::StaticType(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = static_cast<oSpawner*>(g.world.Create(*c.type, 0, 0));
    s->spawn_networked_obs = c.networked;
    // A real range is needed, since a fixed x would give no reason to draw.
    s->SetRangeX(0, 100);
    // These are copies taken before the draw. Afterwards the next value of the world's stream is
    // compared with the copy's: equal means the stream was not touched, different means that GetX
    // drew from it.
    eng::Random game = g.world.random();
    eng::Random cosmetic = g.world.cosmetic_random();
    s->GetX();
    EXPECT_EQ(g.world.random().NextU64() != game.NextU64(), c.game_stream);
    EXPECT_EQ(g.world.cosmetic_random().NextU64() != cosmetic.NextU64(), !c.game_stream);
    g.world.Destroy(s);
  }
}

TEST_F(Spawners, IconsShowInTheFirstTwoStagesOfASpawnerWithASprite) {
  auto gfx = std::make_unique<RecordingGraphics>();
  RecordingGraphics* drawn = gfx.get();
  g.world.set_graphics(std::move(gfx));
  oSpawner* s = Make(5, 2, 1000);
  EXPECT_EQ(s->depth, 10);  // behind where it was made
  s->alert_x_offset = -32;
  s->alert_y_offset = -6;
  struct Case {
    const char* name;
    bool sprite;
    int stage;
    const char* icon;  // null: nothing drawn
  };
  const Case cases[] = {
      {"stage 0", true, 0, "s_alert_stage0"},
      {"stage 1", true, 1, "s_alert_stage1"},
      {"stage 2", true, 2, nullptr},
      {"before the start", true, -1, nullptr},
      {"no sprite of its own", false, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An index of -1 means no sprite. The sprite given here just switches the icon on; which icon
    // is drawn follows from the stage, as the stage 1 case shows.
    s->sprite_index = c.sprite ? g.world.graphics().FindSprite("s_alert_stage0") : -1;
    s->spawn_stage = c.stage;
    drawn->pieces.clear();
    // Only the draw event is run: a full frame would work out the stage from the clock again and
    // overwrite the one set above.
    g.world.RunAs(s, [&] { s->OnDraw(); });
    if (!c.icon) {
      EXPECT_TRUE(drawn->pieces.empty());
      continue;
    }
    ASSERT_EQ(drawn->pieces.size(), 1u);
    EXPECT_EQ(drawn->pieces[0].sprite, c.icon);
    EXPECT_EQ(drawn->pieces[0].x, 300 - 32);
    EXPECT_EQ(drawn->pieces[0].y, 200 - 6);
  }
}

// --- The hammer spawner.

struct HammerSpawner : Spawners {
  oSpawner_Hammer* MakeHammers() {
    auto* h = g.world.Create<oSpawner_Hammer>(0, 0);
    h->init_timestamp = 0;
    // This takes the place of a hook of the plain fixture and fills both lists itself, so made and
    // spawned stay in step here as well.
    h->BeforePatternInit = [this](oSpawner& s, eng::Instance* o, double t) {
      made.push_back(o->id());
      spawned.push_back({t, static_cast<double>(g.world.frame()), 0, 0, s.spawned_waves});
    };
    return h;
  }
};

// One demand is kept at a time: the second replaces the first, which was still waiting for 500, so
// nothing appears until 800.
TEST_F(HammerSpawner, TwoDemandsGiveOneHammerAtTheLaterTime) {
  oSpawner_Hammer* h = MakeHammers();
  h->SetOnDemand(true);
  h->EnqueueDemand(500, 300, 200, &oTestSpawned::StaticType());
  // A demand without x leaves the whole point open: the y of 250 is not used and a random point on
  // the border is drawn.
  h->EnqueueDemand(800, std::nullopt, 250, &oTestSpawned::StaticType());
  g.RunUntil(2000, 20);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(spawned[0].t, 800);
  eng::Instance* o = g.world.Find(made[0]);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(&o->type(), h->_object_index);
  EXPECT_EQ(static_cast<oObject*>(o)->GetInitTimestamp(), 800);
  // The second demand had no x: a border point of the rectangle.
  EXPECT_TRUE(h->on_borders);
  EXPECT_TRUE(o->x == 100 || o->x == 800 || o->y == 100 || o->y == 420) << o->x << "," << o->y;
  EXPECT_TRUE(g.world.Exists(h->id()));  // on demand it never ends

  // A later demand at a given point.
  h->EnqueueDemand(2500, 300, 200, &oTestSpawned::StaticType());
  g.RunUntil(2600, 20);
  // The spawner stays usable after a demand is met, and a demand with both coordinates is placed
  // exactly there.
  ASSERT_EQ(made.size(), 2u);
  o = g.world.Find(made[1]);
  EXPECT_EQ(o->x, 300);
  EXPECT_EQ(o->y, 200);
}

TEST_F(HammerSpawner, OnDemandHoldsTheTimetableAndOffGivesItBack) {
  oSpawner_Hammer* h = MakeHammers();
  // Off when it was never on: nothing changes.
  h->SetOnDemand(false);
  EXPECT_EQ(h->_intro_time, 1000);
  EXPECT_FALSE(h->end_timestamp.has_value());

  h->SetOnDemand(true);
  EXPECT_EQ(h->_intro_time, 0);
  EXPECT_EQ(h->_num_to_spawn, 0);
  EXPECT_EQ(h->end_timestamp, 16777215);
  // The second call must not save again: the intro is 0 by now, and saving that would lose the
  // 1000 kept in _it.
  h->SetOnDemand(true);
  EXPECT_EQ(h->_it, 1000);
  g.RunUntil(3000, 20);
  EXPECT_TRUE(made.empty());

  h->SetOnDemand(false);
  EXPECT_EQ(h->_intro_time, 1000);
  EXPECT_EQ(h->_num_to_spawn, 1000);
  EXPECT_EQ(h->_interval, 750);
  EXPECT_EQ(h->_outro_time, 1000);
  // The end is worked out again from the restored values: intro 1000, outro 1000 and 999 intervals
  // of 750 between 1000 single spawns, 751250 in all.
  EXPECT_EQ(h->end_timestamp, 1000 + 1000 + 999 * 750.0);
}

TEST_F(HammerSpawner, ADemandWhileNotOnDemandIsIgnored) {
  oSpawner_Hammer* h = MakeHammers();
  // The long intro keeps the timetable quiet for the whole run, so any object made here could come
  // from nothing but the demand.
  h->_intro_time = 100000;
  h->EnqueueDemand(500, 1, 1, &oTestSpawned::StaticType());
  g.RunUntil(1000, 20);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(h->_num_to_spawn, 1000);
}

TEST_F(HammerSpawner, PlacementIsTriedOnceWithNoCharacterNear) {
  oSpawner_Hammer* h = MakeHammers();
  int placements = 0;
  // The placement is passed in as a function so that it can be repeated. With no character near
  // the first point it is accepted, and the 5 given as the last argument does not lead to more
  // calls.
  oSpawner_Hammer::GetSafeXY(
      *h,
      [&](oSpawner& s) {
        ++placements;
        s.ox = 450;
        s.oy = 260;
      },
      5);
  EXPECT_EQ(placements, 1);
  // The point is random, so the rule is checked on 50 draws.
  for (int i = 0; i < 50; ++i) {
    oSpawner_Hammer::RandBorderXY(*h);
    // The test holds for one coordinate on its border or for both, which allows the corners; the
    // next check keeps the point within the sides.
    EXPECT_TRUE((h->ox == 100 || h->ox == 800) != (h->oy == 100 || h->oy == 420) ||
                ((h->ox == 100 || h->ox == 800) && (h->oy == 100 || h->oy == 420)))
        << h->ox << "," << h->oy;
    EXPECT_TRUE(h->ox >= 100 && h->ox <= 800 && h->oy >= 100 && h->oy <= 420);
  }
}

// --- The background spawner.

TEST_F(Spawners, BackgroundObstaclesEnterFromJustOutsideAnEdgeAimedAtTheMiddle) {
  auto* s = g.world.Create<oSpawner_Background>(0, 0);
  s->init_timestamp = 0;
  s->_interval = 10;
  // One object every 10 ms from time 0 puts the last of the 200 at 1990, inside the 2100 ms run.
  s->_num_to_spawn = 200;
  std::vector<eng::InstanceId> obstacles;
  s->OnObstacleSpawned = [&](oSpawner&, eng::Instance* o, double) { obstacles.push_back(o->id()); };
  int edges[4] = {0, 0, 0, 0};
  g.RunUntil(2100, 10);
  ASSERT_EQ(obstacles.size(), 200u);
  for (eng::InstanceId id : obstacles) {
    auto* o = g.world.Find<oObstacle>(id);
    if (!o) continue;  // flew off the field already
    const double x = o->xstart, y = o->ystart;
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    // The field is 900 by 520 and obstacles start 10 px outside it, so each edge is known by one
    // exact coordinate: 0 top, 1 right, 2 left, 3 bottom. A result of -1 means the start lies on
    // none of them.
    const int edge = y == -10 ? 0 : x == 910 ? 1 : x == -10 ? 2 : y == 530 ? 3 : -1;
    ASSERT_NE(edge, -1);
    ++edges[edge];
    EXPECT_TRUE(edge == 0 || edge == 3 ? x >= 0 && x <= 900 : y >= 0 && y <= 520);
    // The course passes within 100 px of (446, 224) (and a little more for
    // the heading's whole degrees).
    const double a = o->GetPatternConfig(CFG_DIRECTION, -1) * std::numbers::pi / 180;
    EXPECT_EQ(std::floor(o->GetPatternConfig(CFG_DIRECTION, -1)),
              o->GetPatternConfig(CFG_DIRECTION, -1));
    // Screen y grows downwards while angles turn counter-clockwise, hence the minus sign.
    const double ux = std::cos(a), uy = -std::sin(a);
    const double cx = 446 - x, cy = 224 - y;
    // The dot product is positive when the middle lies ahead of the obstacle and not behind it.
    EXPECT_GT(cx * ux + cy * uy, 0);
    // The cross product with a unit vector is the distance from the middle to the line of flight.
    // The extra 10 px cover the rounded heading: a whole degree at the farthest corner, about 556
    // px away, shifts the line by less than 10 px.
    EXPECT_LE(std::abs(cx * uy - cy * ux), 110);
    const double speed = o->GetPatternConfig(CFG_SPEED, -1);
    EXPECT_TRUE(speed >= 30 && speed <= 100 && std::floor(speed) == speed);
    const double color = o->GetPatternConfig(CFG_COLOR, -1);
    EXPECT_TRUE(color >= 2 && color <= 4);
    const double sprite = o->GetPatternConfig(CFG_SPRITE, -1);
    EXPECT_TRUE(sprite == 10 || sprite == 0) << sprite;  // sprites 232 and 283
    EXPECT_TRUE(o->HasPattern(oMoveAlongAngle::StaticType()));
    EXPECT_EQ(o->_threat_level, 0);
  }
  // An even split would put about 50 on each edge, so more than 10 shows that all four are used
  // without depending on the exact draws.
  for (int e : edges) EXPECT_GT(e, 10);
}

TEST_F(Spawners, PresetsCarryTheirTimetables) {
  struct Case {
    const eng::TypeInfo* type;
    double intro, count, interval, outro;
  };
  const Case cases[] = {
      {&oSpawner_Background::StaticType(), 0, 300, 3000, 0},
      {&oSpawner_Random_HoriSpread::StaticType(), 1500, 48, 1500, 100},
      {&oSpawner_Random_VertUD::StaticType(), 1000, 10, 2000, 1000},
      {&oSpawner_Random_HoriRL::StaticType(), 1500, 48, 1500, 100},
      {&oSpawner_Random_Rect::StaticType(), 1000, 1000, 750, 1000},
      {&oSpawner_Circular::StaticType(), 2500, 48, 1500, 1000},
      {&oSpawner_Random_Rect_Relative::StaticType(), 1000, 1000, 750, 1000},
      {&oSpawner_Hammer::StaticType(), 1000, 1000, 750, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type->name);
    auto* s = static_cast<oSpawner*>(g.world.Create(*c.type, 0, 0));
    EXPECT_EQ(s->_intro_time, c.intro);
    EXPECT_EQ(s->_num_to_spawn, c.count);
    EXPECT_EQ(s->_interval, c.interval);
    EXPECT_EQ(s->_outro_time, c.outro);
    // The last two settings are shared: no preset in the table changes the single object per wave
    // or the 50 ms step.
    EXPECT_EQ(s->_num_per_wave, 1);
    EXPECT_EQ(s->_obs_interval, 50);
    g.world.Destroy(s);
  }
}

// Each spawn turns the heading by 180 degrees for every second since the start, not since the last
// spawn. At 1, 2 and 3 seconds that adds 180, 360 and 540, so the heading goes 180, 540 and 1080,
// which is 180, 180 and 0 within one turn.
TEST_F(Spawners, TheCircularPresetTurnsFasterAtEverySpawn) {
  auto* s = g.world.Create<oSpawner_Circular>(400, 250);
  s->init_timestamp = 0;
  s->_intro_time = 1000;
  s->_interval = 1000;
  std::vector<std::pair<double, double>> at;
  s->OnObstacleSpawned = [&](oSpawner& sp, eng::Instance* o, double) {
    at.emplace_back(sp.oa, std::hypot(o->x - 400, o->y - 250));
  };
  g.RunUntil(3100, 20);
  ASSERT_EQ(at.size(), 3u);
  // 180 degrees per second since the start, added to the last heading.
  EXPECT_DOUBLE_EQ(at[0].first, 180);
  EXPECT_DOUBLE_EQ(at[1].first, std::fmod(180 + 360, 360.0));
  EXPECT_DOUBLE_EQ(at[2].first, std::fmod(180 + 360 + 540, 360.0));
  // The heading changes but the distance does not: each object starts 32 px from the spawner.
  for (const auto& p : at) EXPECT_NEAR(p.second, 32, 1e-9);
}

TEST_F(Spawners, TheRelativePresetSpawnsOffsetFromWhereItIsNow) {
  auto* s = g.world.Create<oSpawner_Random_Rect_Relative>(100, 100);
  s->init_timestamp = 0;
  s->_intro_time = 0;
  std::vector<std::pair<double, double>> at;
  s->OnObstacleSpawned = [&](oSpawner&, eng::Instance* o, double) { at.emplace_back(o->x, o->y); };
  // The first spawn, due at 0, has to be out before the spawner is moved. The second comes an
  // interval of 750 later and must use the new x: 300 + 50 = 350, where the first had 100 + 50 =
  // 150.
  g.RunUntil(40, 20);
  s->x = 300;
  g.RunUntil(800, 20);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], (std::pair<double, double>{150, 120}));  // 50 px out, then 30 px up
  EXPECT_EQ(at[1], (std::pair<double, double>{350, 120}));
}

}  // namespace
