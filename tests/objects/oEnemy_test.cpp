/*
 * Exercises the enemy's action queue, its hit pauses, its damage and its ties to body, tweens and
 * spawners. Test patterns of 500 ms write their name and start time into a Starts list held by the
 * world, while RecordedCalls collects the hammers, scores and stickers that the enemy orders.
 * Tests describe a queue as a short string, run frames until a number of entries has started, and
 * compare what started with what is left. Since several cases share one world, they clear the
 * records first and destroy their enemy at the end.
 */
#include "objects/oEnemy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/oSpawner.h"
#include "hostiles/oWarnedCircle.h"
#include "net/knet_obj_id.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"
#include "support/game_world.h"
#include "support/recorded_calls.h"

namespace {

// Which entries started, with the action end at their start, per world.
struct Starts {
  // The number is the action end found at the start, that is, where the previous action ended. It
  // is not the time of the frame that noticed it.
  std::vector<std::pair<std::string, double>> list;
};

// Every test pattern builds an action of 500 ms in its first update.
struct HalfSecondAction : EnemyPatternImpl {
  void Create(oEnemy& e, PatternState* s) const override {
    // The base handler comes first, then the start is noted. The name is read from
    // enemy_pattern_obj, so a type that borrows these handlers is listed under its own name.
    EnemyPatternImpl::Create(e, s);
    e.world().Get<Starts>().list.emplace_back(e.enemy_pattern_obj->name, e.GetActionEndTime());
  }
  void Update(oEnemy& e, PatternState*) const override {
    // Without this guard every update would push the end 500 ms further and the action would never
    // finish.
    if (e._pattern_started) return;
    // Added to the old end and not to the current time, so entries follow one another without
    // drifting by the length of a frame.
    e.SetActionEndTime(e.GetActionEndTime() + 500);
    e._pattern_started = true;
  }
};

// The types differ just in name, and the tests tell them apart by the last letter, so a new one
// has to end in a letter not used yet.
#define TEST_PATTERN(Name)            \
  class Name : public oEnemyPattern { \
    ENG_OBJECT(Name, oEnemyPattern)   \
  };                                  \
  RUQ_ENEMY_PATTERN(Name, HalfSecondAction)
TEST_PATTERN(oTestPatA);
TEST_PATTERN(oTestPatB);
TEST_PATTERN(oTestPatC);
TEST_PATTERN(oTestPatD);
TEST_PATTERN(oTestPatE);
TEST_PATTERN(oTestPatF);
TEST_PATTERN(oTestPatG);
#undef TEST_PATTERN

// A child without handlers of its own runs its parent's.
class oTestPatChild : public oTestPatA {
  ENG_OBJECT(oTestPatChild, oTestPatA)
};
// Registered as a type alone, without handlers, so that looking them up has to fall back to the
// parent.
ENG_REGISTER(oTestPatChild);

const eng::TypeInfo* Pat(char c) {
  static const std::map<char, const eng::TypeInfo*> m = {
      {'A', &oTestPatA::StaticType()}, {'B', &oTestPatB::StaticType()},
      {'C', &oTestPatC::StaticType()}, {'D', &oTestPatD::StaticType()},
      {'E', &oTestPatE::StaticType()}, {'F', &oTestPatF::StaticType()},
      {'G', &oTestPatG::StaticType()}};
  // A letter outside the map throws, so a mistyped queue fails the test instead of queuing
  // nothing.
  return m.at(c);
}
char Letter(const eng::TypeInfo* t) {
  return t ? t->name.back() : '-';
}

// "A1 B0" -> entries A once, B repeating; a '*' after the count orders a
// hammer 100 ms after the action end.
struct Fixture : ::testing::Test {
  GameWorld g;
  RecordedCalls calls{g.world};

  oEnemy* Make(const std::string& queue) {
    auto* e = g.world.Create<oEnemy>(400, 200);
    // Three characters make an entry: letter, one-digit count, then a star or a space. In "A1 B0*"
    // the steps read A with 1 at index 0 and B with 0 and a star at index 3. A count of ten or
    // more cannot be written this way.
    for (std::size_t i = 0; i + 1 < queue.size(); i += 3) {
      e->AddEnemyPattern(Pat(queue[i]), queue[i + 1] - '0');
      if (i + 2 < queue.size() && queue[i + 2] == '*') {
        // Has to follow AddEnemyPattern directly, since parameters go to the entry added last.
        e->AddEnemyPatternParams(eng::Value::NewArray({CFG_HAMMER_DELAY, 100}));
      }
    }
    return e;
  }
  std::string Queue(const oEnemy* e) const {
    std::string s;
    for (const auto& p : e->enemy_pattern_list) {
      if (!s.empty()) s += ' ';
      s += Letter(p->o_);
      s += std::to_string(static_cast<int>(p->c_));
    }
    return s;
  }
  std::string Started() {
    std::string s;
    for (const auto& [name, t] : g.world.Get<Starts>().list) s += name.back();
    return s;
  }
  // Needs at least one start in the list; back() on an empty vector is undefined.
  double LastStart() { return g.world.Get<Starts>().list.back().second; }
  // Frames of 20 ms until `n` entries have started (or 20 s have passed).
  void RunUntilStarts(std::size_t n) {
    // The number is the total since the list was last cleared, not the number of further starts.
    // The frame limit ends the loop for a queue that has run dry.
    for (int i = 0; i < 1000 && g.world.Get<Starts>().list.size() < n; ++i) {
      g.world.RunFrame(0.02);
    }
  }
};

TEST_F(Fixture, QueueRunsEntriesByTheirCounts) {
  struct Case {
    const char* name;
    std::string queue;
    std::size_t starts;
    std::string started;
    std::string left;
    std::size_t demands;
  };
  // An entry with a count leaves the queue after its last play, while a count of 0 sends it to the
  // back for ever. So "A1 B0" plays A once, then B again and again, and B0 is what remains.
  const Case cases[] = {
      {"once, then repeating", "A1 B0 ", 4, "ABBB", "B0", 0},
      {"a repeating entry orders its hammer on its first start only", "A1 B0*", 4, "ABBB", "B0", 1},
      {"three plays order three hammers", "A3*B0 ", 5, "AAABB", "B0", 3},
      {"the last once-entry leaves the queue empty", "A1 B1 ", 2, "AB", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.Get<Starts>().list.clear();
    calls.demands.clear();
    oEnemy* e = Make(c.queue);
    RunUntilStarts(c.starts);
    g.RunUntil(g.GameTime() + 1000);  // a queue that ran dry idles
    // A repeating entry has started more often during the extra second, so just the first starts
    // are compared.
    EXPECT_EQ(Started().substr(0, c.starts), c.started);
    EXPECT_EQ(Queue(e), c.left);
    EXPECT_EQ(calls.demands.size(), c.demands);
    g.world.Destroy(e);
  }
  // The entries follow one another on the action end, 500 ms apart.
  g.world.Get<Starts>().list.clear();
  oEnemy* e = Make("A1 B1 ");
  // The first action starts at the enemy's creation time, not at the first frame. A lasts 500 ms,
  // which puts B at exactly t0 + 500.
  const double t0 = e->GetInitTimestamp();
  RunUntilStarts(2);
  const auto& list = g.world.Get<Starts>().list;
  EXPECT_EQ(list[0].second, t0);
  EXPECT_EQ(list[1].second, t0 + 500);
  EXPECT_TRUE(g.world.log().Contains(e->GetDebugName() + ": Added pattern ::: oTestPatA to list#"));
  g.RunUntil(g.GameTime() + 1000);
  EXPECT_TRUE(
      g.world.log().Contains("InitNextEnemyPattern called with 0-sized enemy_pattern_list#"));
  EXPECT_TRUE(g.world.log().Contains(e->GetDebugName() + ": ready to init with num_pat=0"));
}

TEST_F(Fixture, SkipMovesTheQueueOnAtTheSkipTime) {
  struct Case {
    const char* name;
    std::string queue;
    std::size_t skip_during;  // number of starts so far
    std::string left;
    char next;            // '-' none
    std::size_t demands;  // hammers the skip orders
  };
  // The entry being played stays at the head of the queue. A skip drops counted entries from there
  // until it meets a repeating one, sends that to the back and starts what follows. From B1 C0 D1
  // C0 E1 C0, B1 goes and C0 moves behind, leaving D1 C0 E1 C0 C0. A skip during the wait itself,
  // with C0 at the head, gives the same queue.
  const Case cases[] = {
      {"a repeating entry goes back and starts again", "A1 B0*", 2, "B0", 'B', 0},
      {"counted entries go up to the next repeating one", "A1 B1 C0 D1*", 1, "D1 C0", 'D', 1},
      {"boss: a skip in phase 1", "A1 B1 C0 D1 C0 E1 C0 ", 2, "D1 C0 E1 C0 C0", 'D', 0},
      {"boss: a skip in the wait after phase 1", "A1 B1 C0 D1 C0 E1 C0 ", 3, "D1 C0 E1 C0 C0", 'D',
       0},
      {"nothing left: none starts", "A1 ", 1, "", '-', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.Get<Starts>().list.clear();
    calls.demands.clear();
    oEnemy* e = Make(c.queue);
    RunUntilStarts(c.skip_during);
    const std::size_t before = c.skip_during;
    // Hammers ordered by the starts before the skip are not its own, so they are subtracted below.
    const std::size_t demands_before = calls.demands.size();
    // Seven milliseconds lie off the 20 ms frames, so the start time proves that the given time
    // was used and not that of a frame.
    const double t = g.GameTime() + 7;
    e->NextBossAction(t);
    EXPECT_EQ(Queue(e), c.left);
    EXPECT_EQ(Letter(e->enemy_pattern_obj), c.next);
    if (c.next != '-') {
      // No frame has run since the skip, so the next entry must have started inside
      // NextBossAction.
      ASSERT_EQ(g.world.Get<Starts>().list.size(), before + 1);
      EXPECT_EQ(LastStart(), t);
    } else {
      EXPECT_TRUE(g.world.log().Contains("Got invalid _pat_struct: "));
    }
    EXPECT_EQ(calls.demands.size() - demands_before, c.demands);
    g.world.Destroy(e);
  }
}

TEST_F(Fixture, HammerOrderCarriesTheEntryParameters) {
  oEnemy* e = Make("A1 ");
  const eng::Value first = eng::Value::NewArray({CFG_HAMMER_DELAY, 250, CFG_HAMMER_X, 300});
  e->AddEnemyPatternParams(first);
  // Pairs of a second call replace by key or are appended, in the entry's own copy.
  e->AddEnemyPatternParams(eng::Value::NewArray({CFG_HAMMER_X, 320, CFG_HAMMER_OBJECT, "oHammer"}));
  // The merge has to leave the caller's array as it was: still two pairs, and still 300 for the x
  // that the entry now holds as 320.
  EXPECT_EQ(first.Size(), 4u);
  EXPECT_EQ(first.At(3).AsNumber(), 300);
  const double t0 = e->GetInitTimestamp();
  g.world.RunFrame(0.02);
  ASSERT_EQ(calls.demands.size(), 1u);
  // The delay counts from the action end when the entry starts, which is still t0, because the
  // pattern's 500 ms are added in its first update. A key that was not given stays undefined in
  // the order.
  EXPECT_EQ(calls.demands[0].time, t0 + 250);
  EXPECT_EQ(calls.demands[0].x.AsNumber(), 320);
  EXPECT_TRUE(calls.demands[0].y.IsUndefined());
  EXPECT_EQ(calls.demands[0].object.AsText(), "oHammer");

  auto* empty = g.world.Create<oEnemy>(400, 200);
  empty->AddEnemyPatternParams(eng::Value::NewArray({CFG_HAMMER_DELAY, 1}));
  EXPECT_TRUE(g.world.log().Contains("xxx FATAL ERROR: no pattern to add params to"));
}

TEST_F(Fixture, HitsMergeIntoOnePauseThenTheActionIsSkipped) {
  struct Case {
    const char* name;
    std::vector<double> hits;  // ms from now
    double from, to;           // the pause, ms from now
  };
  // A hit pauses from its time to 1000 ms later, and overlapping hits form one span from the
  // earliest start to the latest end. Hits at 0 and 300 give 0 to 1300, in whichever order they
  // are reported.
  const Case cases[] = {
      {"one hit", {0}, 0, 1000},
      {"two hits 300 ms apart", {0, 300}, 0, 1300},
      {"the later hit told first", {300, 0}, 0, 1300},
      {"a hit wholly in the past pauses and resumes in one frame", {-2000}, -2000, -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.Get<Starts>().list.clear();
    oEnemy* e = Make("A0 B1 C0 ");
    e->SetHealth(3);
    RunUntilStarts(1);
    const double now = g.GameTime();
    for (double h : c.hits) e->DoHitAnimation(now + h);
    // Checked before a frame runs, because the end of the pause resets these fields.
    EXPECT_EQ(e->enemy_hit_timestamp, now + c.from);
    EXPECT_EQ(e->enemy_hit_act_end_t, now + c.to);
    RunUntilStarts(2);
    EXPECT_EQ(Started(), "AB");
    // The next entry starts at the end of the pause, even if that lies in the past: a hit at -2000
    // makes B start at now - 1000.
    EXPECT_EQ(LastStart(), now + c.to);
    // The body's clock leaves out the whole pause, for example 1300 ms for the two merged hits.
    EXPECT_EQ(e->Body()->time_skipped, c.to - c.from);
    EXPECT_FALSE(e->enemy_hit_acting);
    EXPECT_EQ(e->enemy_hit_timestamp, 0);
    EXPECT_EQ(Queue(e), "B1 C0 A0");
    EXPECT_TRUE(g.world.log().Contains(e->Body()->GetDebugName() +
                                       " PauseStart: " + eng::NumberToString(now + c.from)));
    g.world.Destroy(e);
  }
}

TEST_F(Fixture, DuringAPauseNothingOfTheActionRuns) {
  oEnemy* e = Make("A0 ");
  RunUntilStarts(1);
  auto* tween = g.world.Create<oTween>(400, 200);
  // Much longer than the pause, so the tween's disappearance below cannot be the end of its own
  // life.
  tween->SetPatternConfig(CFG_LIFETIME, 5000);
  e->AddTween(tween);
  // Kept as an identifier, since the tween is destroyed before it is looked up again.
  const eng::InstanceId tween_id = tween->id();
  const double now = g.GameTime();
  e->DoHitAnimation(now);
  // Past the 500 ms the action would have lasted and still inside the pause of 1000 ms, which is
  // what makes the unchanged number of starts meaningful.
  g.RunUntil(now + 600);
  EXPECT_TRUE(e->enemy_hit_acting);
  EXPECT_TRUE(e->Body()->time_skipping);
  EXPECT_TRUE(tween->time_skipping);
  EXPECT_EQ(e->Body()->GetCurrTimestamp(), now);
  EXPECT_EQ(static_cast<oWarnedCircle*>(e->Body())->_state, ENEMY_STATE_HIT);
  EXPECT_EQ(g.world.Get<Starts>().list.size(), 1u);  // the action cannot end by itself
  g.RunUntil(now + 1100);
  EXPECT_FALSE(g.world.Exists(tween_id));  // cleared by the skip
  EXPECT_EQ(g.world.Get<Starts>().list.size(), 2u);
}

TEST_F(Fixture, WithoutAGameClockAPauseHoldsTheQueue) {
  // A world of its own without the game clock; the fixture's world has one.
  GameWorld offline(false);
  auto* e = offline.world.Create<oEnemy>(400, 200);
  EXPECT_EQ(e->GetInitTimestamp(), 0);
  e->AddEnemyPattern(Pat('A'), PATTERN_REPEAT);
  offline.world.RunFrame(0.02);
  ASSERT_EQ(offline.world.Get<Starts>().list.size(), 1u);
  e->DoHitAnimation(0.5);  // a hit's time; no clock moves on from it
  // Two seconds of frames, twice the length of a pause. With no clock to reach its end, the pause
  // stays and the queue does not move.
  for (int i = 0; i < 20; ++i) offline.world.RunFrame(0.1);
  EXPECT_TRUE(e->enemy_hit_acting);
  EXPECT_EQ(offline.world.Get<Starts>().list.size(), 1u);
}

TEST_F(Fixture, DamageScoreAndSticker) {
  struct Case {
    const char* name;
    double x, health, amount, player;
    bool kill_by_wave_end;  // destroyed by the wave's end instead of a hit
    double dealt;
    bool gone;
    std::vector<double> scores;
    bool sticker;
  };
  // Damage dealt is held between 0 and the health left: 5 against a health of 1 deals 1, and -1
  // deals 0. Points need a player and a place on the field widened by 100 px, so x -100 scores and
  // -101 does not. The sticker follows a kill by damage even where there are no points, but not a
  // wave's end.
  const Case cases[] = {
      {"a kill on the field", 400, 1, 1, 2, false, 1, true, {10}, true},
      {"a kill on the widened edge", -100, 1, 1, 2, false, 1, true, {10}, true},
      {"a kill beyond the widened field", -101, 1, 1, 2, false, 1, true, {}, true},
      {"a kill without a player", 400, 1, 1, -4, false, 1, true, {}, true},
      {"more damage than health", 400, 1, 5, 0, false, 1, true, {10}, true},
      {"no damage", 400, 1, -1, 0, false, 0, false, {}, false},
      {"a boss loses one of three", 400, 3, 1, 0, false, 1, false, {}, false},
      {"a wave end at full health", 400, 1, 0, -4, true, 0, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.Clear();
    auto* e = g.world.Create<oEnemy>(c.x, 200);
    e->_threat_level = 2;
    e->word_cover_key = 7;
    e->SetHealth(c.health);
    const eng::InstanceId spawner = g.world.Create<oSpawner>()->id();
    e->AddSpawner(g.world.Find<oSpawner>(spawner));
    // Read before the damage, because the enemy may be gone afterwards.
    const eng::InstanceId id = e->id();
    double dealt = 0;
    if (c.kill_by_wave_end) {
      g.world.Destroy(e);
    } else {
      dealt = e->TryTakeDamage(c.amount, c.player, 123);
    }
    EXPECT_EQ(dealt, c.dealt);
    EXPECT_EQ(!g.world.Exists(id), c.gone);
    EXPECT_EQ(calls.scores, c.scores);
    EXPECT_EQ(calls.covers.size(), c.sticker ? 1u : 0u);
    if (c.sticker) {
      EXPECT_EQ(calls.covers[0], (std::pair<int, double>{7, 1}));
    }
    EXPECT_EQ(calls.item_effects, c.gone ? std::vector<int>{0} : std::vector<int>{});
    // Damage dealt clears the action's spawners.
    EXPECT_EQ(g.world.Exists(spawner), c.dealt == 0 && !c.gone);
    if (g.world.Exists(id)) {
      EXPECT_EQ(e->_cur_health, c.health - c.dealt);
      g.world.Destroy(e);
    }
  }
}

TEST_F(Fixture, ZeroHealthGoesThroughTheWaveEnd) {
  // A second recorder takes the place of the fixture's; with false it records the wave end but
  // leaves the enemy standing.
  RecordedCalls kept(g.world, false);
  auto* e = g.world.Create<oEnemy>(400, 200);
  e->TryTakeDamage(1, 3);
  ASSERT_EQ(kept.wave_ends.size(), 1u);
  EXPECT_EQ(kept.wave_ends[0], (std::pair<eng::InstanceId, double>{e->id(), 3}));
  // Reaching zero health does not destroy the enemy by itself: that is left to whoever receives
  // the wave-end call.
  EXPECT_TRUE(g.world.Exists(e->id()));  // the scoreboard decides
  EXPECT_EQ(e->_destroyer_id, 3);
}

TEST_F(Fixture, BodyIsTheEnemysClockAndLook) {
  g.world.Get<ObjectIdSource>().NewObjectId = [] { return 41; };
  g.SetGameTime(2000);
  auto* e = g.world.Create<oEnemy>(300, 100, 10);
  auto* body = dynamic_cast<oWarnedCircle*>(e->Body());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(e->_obj_id, 41);
  EXPECT_EQ(body->_obj_id, 41);
  // The identifier reads from the enemy and finds its body.
  EXPECT_EQ(find_ruq_obj_id(e->id()), 41);
  EXPECT_EQ(find_ruq_inst(41), body->id());
  EXPECT_EQ(body->GetInitTimestamp(), 2000);
  // The body takes the enemy's depth less one, 10 - 1 = 9.
  EXPECT_EQ(body->depth, 9);
  EXPECT_EQ(body->GetPatternConfig(CFG_LIFETIME, 0), CFG_FOREVER);
  EXPECT_EQ(body->GetPatternConfig(CFG_WARN_TIME, 0), 1000);
  EXPECT_EQ(body->GetPatternConfig(CFG_SPRITE, -1), 0);
  EXPECT_TRUE(e->_init_configs.empty());  // the default body's own settings do not travel

  // Moves the body's clock and the action end along with the enemy's own start, so the three stay
  // equal until an action is built.
  e->SetInitTimestamp(2500);
  EXPECT_EQ(body->GetInitTimestamp(), 2500);
  EXPECT_EQ(e->GetActionEndTime(), 2500);
  e->SetBodyConfig(CFG_COLOR, 3);
  e->BatchSetBodyConfig({CFG_WARN_TIME, 0, CFG_DIRECTION, 90});
  // A key beyond the last one is ignored and must not show up among the settings kept for sending.
  e->SetBodyConfig(CFG_KEY_MAX + 1, 5);  // no such key
  EXPECT_EQ(e->_init_configs,
            (std::map<int, double>{{CFG_DIRECTION, 90}, {CFG_WARN_TIME, 0}, {CFG_COLOR, 3}}));
  EXPECT_EQ(e->GetBodyConfig(CFG_DIRECTION, 0), 90);
  EXPECT_EQ(body->color_index, 3);

  // A new body: the old one goes without its effect, the new one takes over.
  body->vfx_object_idx = &oObject::StaticType();
  const int objects_before = g.world.Count(oObject::StaticType());
  auto* other = g.world.Create<oWarnedCircle>(300, 100, 10);
  e->SetCollisionBody(other);
  EXPECT_FALSE(g.world.Exists(body->id()));
  EXPECT_EQ(g.world.Count(oObject::StaticType()), objects_before);  // no effect object made
  EXPECT_EQ(e->Body(), other);
  EXPECT_EQ(other->_obj_id, 41);
  EXPECT_EQ(other->GetInitTimestamp(), 2500);
  EXPECT_EQ(other->depth, 9);
  // Taking the body's depth from the enemy must not be repeated as a decrease: a second step would
  // show as 8.
  e->SetCollisionBody(other);  // adopting it again changes nothing
  EXPECT_EQ(e->Body(), other);
  EXPECT_EQ(other->depth, 9);

  // Snaps: the body and its start point, then the enemy and its spawners.
  auto* follows = g.world.Create<oSpawner>(0, 0);
  auto* stays = g.world.Create<oSpawner>(0, 0);
  // Opts this spawner out of the enemy's movements, so it stays at 0 when the enemy snaps to 120.
  stays->snap_to_owner = false;
  e->AddSpawner(follows);
  e->AddSpawner(stays);
  e->SnapTo(120, 130);
  EXPECT_EQ(other->xstart, 120);
  EXPECT_EQ(e->x, 120);
  EXPECT_EQ(e->ystart, 130);
  EXPECT_EQ(follows->xstart, 120);
  EXPECT_EQ(stays->x, 0);

  g.world.Destroy(other);
  // With the body gone, reading a setting gives the caller's default instead of the 90 stored
  // earlier.
  EXPECT_EQ(e->GetBodyConfig(CFG_DIRECTION, -1), -1);
  g.world.Destroy(e);
  EXPECT_TRUE(g.world.log().Contains("xxxxxx FATAL ERROR: oEnemy body was destroyed prematurely"));
  EXPECT_TRUE(g.world.log().Contains(e->GetDebugName() + " bye patterns list#"));
}

TEST_F(Fixture, ActionTweensAndSpawners) {
  g.SetGameTime(1000);
  auto* e = g.world.Create<oEnemy>(400, 200);
  e->Body()->PauseForAction(true, 900);
  // The skipped 100 ms have to be handed to tweens and spawners that join later; otherwise they
  // would run ahead of the body.
  e->Body()->PauseForAction(false, 1000);  // the body's clock is 100 ms behind

  auto* tween = g.world.Create<oTween>(400, 200);
  const eng::InstanceId tween_id = tween->id();
  tween->InitPattern(&oMoveAlongAngle::StaticType());
  tween->SetPatternConfig(CFG_SPEED, 1000);
  tween->SetInitTimestamp(1200);
  tween->SetPatternConfig(CFG_LIFETIME, 300);
  // The result is the action end, here 1200 + 300 = 1500 on the body's clock.
  EXPECT_EQ(e->AddTween(tween), 1500);
  EXPECT_EQ(tween->time_skipped, 100);
  EXPECT_EQ(tween->_tween_target, e->id());
  EXPECT_EQ(tween->_act_margin_x, 100);

  auto* spawner = g.world.Create<oSpawner>(400, 200);
  spawner->init_timestamp = 1000;
  spawner->_intro_time = 100;
  spawner->_num_to_spawn = 5;
  spawner->_num_per_wave = 2;
  spawner->_obs_interval = 10;
  spawner->_interval = 200;
  spawner->_outro_time = 50;
  // Spawns at 1100, 1110, 1310, 1320, 1520; ends 50 ms after the last.
  EXPECT_EQ(e->AddSpawner(spawner), 1570);
  EXPECT_EQ(e->AddSpawner(spawner), 1570);  // once
  EXPECT_EQ(e->_bullet_spawners.size(), 1u);
  EXPECT_EQ(spawner->_owner_id, e->id());
  EXPECT_EQ(spawner->time_skipped, 100);
  // A null spawner adds nothing and returns the end reached so far.
  EXPECT_EQ(e->AddSpawner(nullptr), 1570);

  // The tween drives the enemy; its body and following spawners come along.
  g.RunUntil(1400);
  EXPECT_GT(e->x, 400);
  EXPECT_EQ(e->Body()->x, e->x);
  EXPECT_EQ(spawner->x, e->x);

  // A spawner that ends leaves the list; clearing destroys without callbacks.
  g.world.Destroy(spawner);
  EXPECT_TRUE(e->_bullet_spawners.empty());
  auto* s2 = g.world.Create<oSpawner>();
  e->AddSpawner(s2);
  e->ClearSpawners();
  EXPECT_FALSE(g.world.Exists(s2->id()));
  // The link to the owner is cut, so the spawner's end does not report back to the enemy.
  EXPECT_EQ(s2->_owner_id, eng::kNoInstance);

  // Tweens tell the enemy when they go, also while ClearTweens walks them.
  g.RunUntil(1600);
  EXPECT_FALSE(g.world.Exists(tween_id));
  EXPECT_TRUE(e->_action_tweens.empty());
  for (int i = 0; i < 3; ++i) e->AddTween(g.world.Create<oTween>());
  // Each tween that goes removes itself from the list being walked, so the walk has to cope with a
  // list that shrinks. Three of them would reveal a skipped one.
  e->ClearTweens();
  EXPECT_TRUE(e->_action_tweens.empty());
  EXPECT_EQ(g.world.Count(oTween::StaticType()), 0);
}

TEST_F(Fixture, TweenValuesReachTheEnemyAndItsBody) {
  auto* e = g.world.Create<oEnemy>(400, 200);
  auto* frame = g.world.Create<oTween_Img_Idx>(400, 200);
  frame->_tween_arg = 3;
  e->AddTween(frame);
  auto update = [&](oTween* t, eng::InstanceId target) {
    // Reads the tween at the moment of the call, so _tween_arg has to be changed before the update
    // is built.
    return TweenUpdate{t->id(), target, t->x, t->y, t->_tween_arg};
  };
  e->OnTweenUpdated(update(frame, e->id()));
  EXPECT_EQ(e->_img_idx, 3);
  EXPECT_EQ(e->Body()->_img_idx, 3);
  // A tween outside the action, or aimed elsewhere, is ignored.
  auto* stray = g.world.Create<oTween_Img_Idx>(400, 200);
  stray->_tween_arg = 4;
  // Two refusals lead to the one check at the end: a tween that was never added, and one that was
  // added but names the body as its target. Either 4 or 5 getting through would replace the 3.
  e->OnTweenUpdated(update(stray, e->id()));
  frame->_tween_arg = 5;
  e->OnTweenUpdated(update(frame, e->Body()->id()));
  EXPECT_EQ(e->_img_idx, 3);
}

TEST_F(Fixture, PatternTypeWithoutHandlersRunsItsParents) {
  EXPECT_EQ(FindEnemyPattern(oTestPatChild::StaticType()),
            FindEnemyPattern(oTestPatA::StaticType()));
  EXPECT_EQ(FindEnemyPattern(oObject::StaticType()), nullptr);
  auto* e = g.world.Create<oEnemy>(400, 200);
  e->AddEnemyPattern(&oTestPatChild::StaticType(), PATTERN_ONCE);
  // The entry is accepted although its type has no handlers. When its turn comes, no pattern is
  // set, which the last check sees once the 500 ms of the first entry are over.
  e->AddEnemyPattern(&oObject::StaticType(), -3);  // no pattern; a negative count plays once
  EXPECT_EQ(e->enemy_pattern_list[1]->c_, PATTERN_ONCE);
  RunUntilStarts(1);
  EXPECT_EQ(g.world.Get<Starts>().list[0].first, "oTestPatChild");
  g.RunUntil(g.GameTime() + 600);
  EXPECT_EQ(e->enemy_pattern_obj, nullptr);
}

TEST_F(Fixture, LeavingTheWidenedFieldEndsTheEnemy) {
  // The room's 900 x 520 widened by 100 px includes its edge: (1000, 620) stays, and one pixel
  // more ends the enemy in its first frame.
  const eng::InstanceId in = g.world.Create<oEnemy>(1000, 620)->id();
  const eng::InstanceId out = g.world.Create<oEnemy>(1001, 300)->id();
  g.world.RunFrame(0.02);
  EXPECT_TRUE(g.world.Exists(in));
  EXPECT_FALSE(g.world.Exists(out));
}

}  // namespace
