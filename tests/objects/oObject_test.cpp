/*
 * Steps timed objects through small game worlds and checks their clock, their configuration
 * entries, their pattern list and the state arrays that carry them between worlds. A typical case
 * creates an object, sets entries or fields on it, runs frames and then reads the object or the
 * world's log. The snapshot case keeps two worlds side by side: a state filled in one by
 * EntityInit and then EntitySnapshot is applied in the other, and both objects must then move
 * alike. The later cases feed hand-written state arrays to EntityApply to see how short or
 * out-of-range counts are read.
 */
#include "objects/oObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"
#include "support/game_world.h"

namespace {

// Adds oStatic during the pass and throws once, to test the pass itself.
class oTestMeddler : public oPattern {
  ENG_OBJECT(oTestMeddler, oPattern)
};
// The pattern is added before the throw, so one pass shows two things: that an entry appended
// while the list is being walked is still reached, and that an exception from one pattern does not
// stop the ones after it.
struct MeddlerImpl : Pattern {
  void EarlyUpdate(oObject& h, PatternState*) const override {
    h.InitPattern(&oStatic::StaticType());
    throw std::runtime_error("meddled");
  }
};
RUQ_PATTERN(oTestMeddler, MeddlerImpl);

TEST(TimedObject, ClockAcrossPauses) {
  GameWorld g;
  // The time is set before the object exists because the start timestamp is taken at creation.
  g.SetGameTime(100);
  auto* o = g.world.Create<oObject>();
  EXPECT_EQ(o->GetInitTimestamp(), 100);
  g.SetGameTime(1000);
  // The pause starts at the time passed in, 400, and not at the game time of 1000, so the object's
  // clock drops back to 400 and stays there while the game runs on.
  o->PauseForAction(true, 400);
  o->PauseForAction(true, 900);  // already paused: ignored
  EXPECT_EQ(o->GetCurrTimestamp(), 400);
  g.SetGameTime(2000);
  EXPECT_EQ(o->GetCurrTimestamp(), 400);
  // The pause ran from 400 to 1500, so 1100 ms are skipped. At game time 2000 the object's clock
  // reads 900.
  o->PauseForAction(false, 1500);
  o->PauseForAction(false, 1800);  // not paused: ignored
  EXPECT_EQ(o->GetCurrTimestamp(), 2000 - 1100);
  // The second pause adds 600 ms, for a total of 1700. The clock reads 2600 - 1700 = 900, the
  // value it had when this pause began.
  o->PauseForAction(true, 2000);
  g.SetGameTime(2600);
  o->PauseForAction(false);  // at the current game time
  EXPECT_EQ(o->time_skipped, 1100 + 600);
  EXPECT_EQ(o->GetCurrTimestamp(), 2600 - 1700);
  const std::string name = "oObject(" + std::to_string(o->id());
  EXPECT_EQ(o->GetDebugName(), name);
  EXPECT_TRUE(g.world.log().Contains(name + " PauseStart: 400"));
  EXPECT_TRUE(g.world.log().Contains(name + " PauseEnd: 2600"));

  auto* copy = g.world.Create<oObject>();
  oObject::CopyTimeState(o, copy);
  EXPECT_EQ(copy->time_skipped, o->time_skipped);
  // A null source must be tolerated; the call only has to return.
  oObject::CopyTimeState(nullptr, copy);
}

TEST(TimedObject, WithoutGameClockItStandsAtItsStart) {
  // False leaves the world without a game clock. Ten frames of 0.1 s are a hundred times the 10 ms
  // lifetime, so survival and an unchanged x show that no time passes for the object.
  GameWorld g(false);
  auto* o = g.world.Create<oObject>(50, 60);
  o->InitPattern(&oMoveAlongAngle::StaticType());
  o->SetPatternConfig(CFG_LIFETIME, 10);
  for (int i = 0; i < 10; ++i) g.world.RunFrame(0.1);
  ASSERT_TRUE(g.world.Exists(o->id()));
  EXPECT_EQ(o->GetInitTimestamp(), 0);
  EXPECT_EQ(o->x, 50);
}

TEST(TimedObject, EndsOnTheWidenedFieldEdgeAndByLifetime) {
  struct Case {
    double x, y;
    bool stays;
  };
  // The limits are inclusive: x may run from -120 to 1020 and y from -100 to 620, and one pixel
  // further removes the object within a single frame.
  const Case cases[] = {{-120, 0, true},  {1020, 0, true},  {0, -100, true}, {0, 620, true},
                        {-121, 0, false}, {1021, 0, false}, {0, 621, false}, {0, -101, false}};
  GameWorld g;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // The id is kept instead of the pointer, since the object may be gone after the frame.
    const eng::InstanceId id = g.world.Create<oObject>(c.x, c.y)->id();
    g.world.RunFrame();
    EXPECT_EQ(g.world.Exists(id), c.stays);
  }
  auto* o = g.world.Create<oObject>(10, 10);
  o->SetPatternConfig(CFG_LIFETIME, 100);
  // The lifetime counts from the start timestamp. The object must still be there 20 ms before the
  // end, and the one 20 ms frame that follows takes it away.
  const double end = o->GetInitTimestamp() + 100;
  const eng::InstanceId id = o->id();
  g.RunUntil(end - 20);
  EXPECT_TRUE(g.world.Exists(id));
  g.world.RunFrame(0.02);
  EXPECT_FALSE(g.world.Exists(id));
}

TEST(TimedObject, ConfigurationSideEffects) {
  GameWorld g;
  // Gives the sprite at table position i the index 500 + i, so configuration value 3 can be
  // recognised as sprite 503 without real assets.
  knet_set_sprite_resolver(g.world, [](std::string_view name) {
    const auto names = knet_sprite_names();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<int>(500 + i);
    }
    return -1;
  });
  struct Case {
    int key;
    double value;
    double xscale, yscale, angle;
  };
  // A flip value of 0 mirrors the axis, while 1 and 2 both leave the scale at 1. The speed row
  // shows an entry that is stored without touching scale or angle.
  const Case cases[] = {{CFG_FLIP_X, 0, -1, 1, 0}, {CFG_FLIP_X, 1, 1, 1, 0},
                        {CFG_FLIP_X, 2, 1, 1, 0},  {CFG_FLIP_Y, 0, 1, -1, 0},
                        {CFG_ANGLE, 45, 1, 1, 45}, {CFG_SPEED, 0, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + "=" + std::to_string(c.value));
    auto* o = g.world.Create<oObject>();
    o->SetPatternConfig(c.key, c.value);
    EXPECT_EQ(o->image_xscale, c.xscale);
    EXPECT_EQ(o->image_yscale, c.yscale);
    EXPECT_EQ(o->image_angle, c.angle);
    EXPECT_EQ(o->GetPatternConfig(c.key, -1), c.value);
  }
  auto* o = g.world.Create<oObject>();
  EXPECT_EQ(o->GetPatternConfig(CFG_LIFETIME, -1), CFG_FOREVER);
  o->SetPatternConfig(CFG_SPRITE, 3);
  EXPECT_EQ(o->sprite_index, 503);
  EXPECT_EQ(o->mask_index, 503);
  o->SetPatternConfig(CFG_SPRITE, 9999);  // past the table: its last entry
  EXPECT_EQ(o->sprite_index, static_cast<int>(500 + knet_sprite_names().size() - 1));
  // The list is flat, each key followed by its value, so this one call sets colour 6 and angle 90.
  o->BatchSetPatternConfigs({CFG_COLOR, 6, CFG_ANGLE, 90});
  EXPECT_EQ(o->color_index, 6);
  ASSERT_TRUE(o->b_color.has_value());
  EXPECT_EQ(o->b_color->border.g, 0.978);
  EXPECT_EQ(o->b_color->fill.r, 0);
  EXPECT_EQ(o->image_angle, 90);
  o->ClearConfigs();
  EXPECT_EQ(o->GetPatternConfig(CFG_LIFETIME, -1), -1);
  EXPECT_EQ(o->color_index, 6);  // no side effect undone
}

TEST(TimedObject, PatternListAndGuardedPasses) {
  GameWorld g;
  auto* o = g.world.Create<oObject>(30, 40);
  o->InitPattern(&oObject::StaticType());  // no pattern type: oStatic instead
  o->InitPattern(nullptr);
  ASSERT_EQ(o->_pattern_list.size(), 1u);
  EXPECT_EQ(o->_pattern_list[0].type, &oStatic::StaticType());
  o->InitPattern(&oMoveAlongAngle::StaticType());
  o->SetPatternConfig(CFG_SPEED, 500);
  o->InitPattern(&oMoveAlongAngle::StaticType());  // again: its creation does not rerun
  EXPECT_EQ(o->GetPatternConfig(CFG_SPEED, 0), 500);
  // Removing a type that is no longer listed, or null, must change nothing, so oMoveAlongAngle is
  // left alone in the list.
  o->RemovePattern(&oStatic::StaticType());
  o->RemovePattern(&oStatic::StaticType());
  o->RemovePattern(nullptr);
  ASSERT_EQ(o->_pattern_list.size(), 1u);

  // A pattern added during a pass runs in that pass; a throwing one is logged.
  auto* m = g.world.Create<oObject>(30, 40);
  m->InitPattern(&oTestMeddler::StaticType());
  // Moves the object off its start place so that oStatic has something to correct; x back at 30
  // proves that it ran.
  m->x = 0;
  g.world.RunAs(m, [&] { m->OnEarlyUpdate(); });
  EXPECT_EQ(m->x, 30);  // oStatic ran after the meddler
  EXPECT_TRUE(g.world.log().Contains("Failed to perform 3#1 for oTestMeddler("));
  EXPECT_TRUE(g.world.log().Contains("meddled"));
}

TEST(TimedObject, SnapshotAppliedInAnotherWorldRunsTheSameCourse) {
  // Both clocks are set to 500, because the state carries an absolute start time and the courses
  // match only if the two worlds agree on the time.
  GameWorld host, client;
  host.SetGameTime(500);
  client.SetGameTime(500);
  EntityState sent;
  oObject* a = nullptr;
  {
    eng::World::Scope s(host.world);
    host.world.Get<ObjectIdSource>().NewObjectId = [] { return 77; };
    a = host.world.Create<oObject>(200, 300);
    a->InitPattern(&oScalePunch::StaticType());  // has no wire id: arrives as oStatic
    a->InitPattern(&oMoveAlongAngle::StaticType());
    a->InitPattern(&oPatrolOrthoAngle::StaticType());
    a->SetPatternConfig(CFG_WOBBLE_AMPLITUDE, 20);
    a->SetPatternConfig(CFG_DIRECTION, 30);
    a->SetPatternConfig(CFG_FLIP_X, 0);
    // The start lies 100 ms ahead of both clocks. The 40 frames of 25 ms below reach 1500, which
    // leaves 900 ms of actual movement to compare.
    a->SetInitTimestamp(600);
    a->EntityInit(sent);
    EXPECT_EQ(a->_obj_id, 77);
    EXPECT_EQ(sent.state_interval, 10800000);
    a->EntitySnapshot(sent);
  }
  // Entries travel in ascending key order.
  const std::size_t n = static_cast<std::size_t>(sent.state_values[6]);
  // Index 6 holds the number of entries and the packed pairs follow from index 7, so this compares
  // each pair's key with the next one's.
  for (std::size_t i = 1; i < n; ++i) {
    EXPECT_LT(kvp_split(static_cast<std::int64_t>(sent.state_values[6 + i]))[0],
              kvp_split(static_cast<std::int64_t>(sent.state_values[7 + i]))[0]);
  }
  // Starts elsewhere and without any settings, so whatever matches the host below must have come
  // from the state.
  auto* b = client.world.Create<oObject>(-30, -30);
  b->EntityApply(sent, 0);
  EXPECT_EQ(b->_obj_id, 77);
  EXPECT_EQ(b->x, 200);
  EXPECT_EQ(b->GetInitTimestamp(), 600);
  EXPECT_EQ(b->image_xscale, -1);
  ASSERT_EQ(b->_pattern_list.size(), 3u);
  EXPECT_EQ(b->_pattern_list[0].type, &oStatic::StaticType());
  EXPECT_EQ(b->GetPatternConfig(CFG_WOBBLE_AMPLITUDE, 0), 20);

  for (int i = 0; i < 40; ++i) {
    host.world.RunFrame(0.025);
    client.world.RunFrame(0.025);
  }
  EXPECT_NEAR(a->x, b->x, 1e-9);
  EXPECT_NEAR(a->y, b->y, 1e-9);
  // Rules out that the two agree only because neither moved.
  EXPECT_NE(a->x, 200);

  // A later state moves the start and time only.
  sent.state_values[5] = 900;
  // A local value set between the two applies: it is still 1 afterwards, so the second state did
  // not write its entries over the object's own.
  b->SetPatternConfig(CFG_SPEED, 1);
  b->EntityApply(sent, 0);
  EXPECT_EQ(b->GetInitTimestamp(), 900);
  EXPECT_EQ(b->_pattern_list.size(), 3u);
  EXPECT_EQ(b->GetPatternConfig(CFG_SPEED, 0), 1);
}

TEST(TimedObject, ShortConfigurationListIsLoggedAndSkipped) {
  GameWorld g;
  auto* o = g.world.Create<oObject>();
  EntityState st;
  // Three entries are announced but the array ends after the first, at length 8. Entry 0 still
  // sets the angle, entry 1 is reported as missing, and the pattern count, which would stand at
  // index 10, is logged as undefined.
  st.state_values = {5, 0, 0, 150, 150, 0, 3, static_cast<double>(kvp_join(CFG_ANGLE, 30))};
  o->EntityApply(st, 0);
  EXPECT_EQ(o->image_angle, 30);
  EXPECT_TRUE(g.world.log().Contains("oObject???? Found undefined kvp pair #1/3"));
  EXPECT_TRUE(g.world.log().Contains("----state_values length=8"));
  EXPECT_TRUE(g.world.log().Contains("----number of KVP=3"));
  EXPECT_TRUE(g.world.log().Contains("----number of PAT=undefined"));
}

TEST(TimedObject, ReceivedCountsOutOfRangeReadAsBounded) {
  // A count that is no number reads as none; one past the u8 range as 255.
  struct Case {
    const char* name;
    double n;
    std::size_t patterns;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With the entry count read as 0, the next two values are the pattern count 1 and pattern 3.
  // With 1e12 read as 255, those same two values are taken for entries and the array ends before a
  // pattern count, so the list stays empty.
  const Case cases[] = {{"NaN entries", nan, 1}, {"no entries", 0, 1}, {"1e12 entries", 1e12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    auto* o = g.world.Create<oObject>();
    EntityState st;
    // id, depth, sprite, x, y, time, N, M = 1, pattern 3 (oMoveAlongAngle)
    st.state_values = {5, 0, 0, 150, 150, 0, c.n, 1, 3};
    o->EntityApply(st, 0);
    ASSERT_EQ(o->_pattern_list.size(), c.patterns);
    if (c.patterns) {
      EXPECT_EQ(o->_pattern_list[0].type, &oMoveAlongAngle::StaticType());
    }
  }
}

}  // namespace
