/*
 * Checks tweens, which run patterns on themselves and pass the result on to a target, and which
 * tell a listener about each update and about their end. Target and listener are held as instance
 * ids, so either may be gone by the time a frame needs it. The recording classes below write to
 * one shared call log, or keep their own lists, so the cases can check the order and number of
 * calls as well as the values. As with timed objects, a state taken in one world is also applied
 * in another and both courses are compared.
 */
#include "objects/oTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/twerp.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"
#include "support/game_world.h"
#include "support/test_sprite.h"

namespace {

// Shared by the watcher and the trace pattern, which the engine creates and which therefore cannot
// be handed a log. It is null unless a CallLog is alive, so each writer tests it first.
std::vector<std::string>* g_calls = nullptr;

// A timed-object listener that records what tweens tell it.
class oTweenWatcher : public oObject {
  ENG_OBJECT(oTweenWatcher, oObject)
 public:
  // Notes whether the update still had a target, then lets the timed object's normal handling run,
  // because the cases also check what the target takes over.
  void OnTweenUpdated(const TweenUpdate& update) override {
    if (g_calls) {
      g_calls->push_back(std::string("updated ") + (update.target != KVL_NONE ? "target" : "none"));
    }
    oObject::OnTweenUpdated(update);
  }
  void OnTweenEnded(eng::InstanceId tween) override {
    if (g_calls) g_calls->push_back("ended");
  }
};

// Stands in for an enemy: a tween peer that is no timed object.
class oFakeEnemy : public eng::Instance, public TweenPeer {
  ENG_OBJECT(oFakeEnemy, eng::Instance)
 public:
  // Keeps each look in order of arrival, so a case can check both how often a tween wrote and
  // which write came last.
  void SetEnemyObjState(int state) override { looks.push_back(state); }
  void CallMainObjFn(double arg) override { ++calls; }
  std::vector<int> looks;
  int calls = 0;
};

// A pattern that reports when the tween's patterns run.
class oTestTracePattern : public oPattern {
  ENG_OBJECT(oTestTracePattern, oPattern)
};
// Added to a tween's own list, it marks the moment the patterns run, which can then be compared
// with the moment the listener is told.
struct TraceImpl : Pattern {
  void EarlyUpdate(oObject& h, PatternState*) const override {
    if (g_calls) g_calls->push_back("patterns");
  }
};
RUQ_PATTERN(oTestTracePattern, TraceImpl);
ENG_REGISTER(oTweenWatcher);
ENG_REGISTER(oFakeEnemy);

// Switches recording on for its own lifetime. Use one at a time, since the destructor sets the
// pointer to null and does not restore an earlier log. Declared after the world, it goes first, so
// nothing is recorded while the world is torn down.
struct CallLog {
  std::vector<std::string> lines;
  CallLog() { g_calls = &lines; }
  ~CallLog() { g_calls = nullptr; }
};

// A linear move of `target` from (x0, y0) to (x1, y1) from `start` for `ms`.
oTween* MakeMove(GameWorld& g, eng::Instance* target, double x0, double y0, double x1, double y1,
                 double start, double ms) {
  auto* t = g.world.Create<oTween>(x0, y0);
  t->InitPattern(&oMoveToTarget::StaticType());
  t->init_timestamp = start;
  // The target doubles as listener; cases that need the two apart overwrite the listener
  // afterwards. A null target becomes kNoInstance.
  t->_tween_target = target ? target->id() : eng::kNoInstance;
  t->_tween_listener = t->_tween_target;
  // Coordinates go into the entries in the form to_unsigned_x and to_unsigned_y give them, so a
  // test that reads them back has to compare with converted values too.
  t->BatchSetPatternConfigs({CFG_FROM_X, to_unsigned_x(x0), CFG_FROM_Y, to_unsigned_y(y0), CFG_TO_X,
                             to_unsigned_x(x1), CFG_TO_Y, to_unsigned_y(y1), CFG_MOVE_EASE, 1,
                             CFG_LIFETIME, ms});
  return t;
}

TEST(Tween, FrameOrderAndLifeCycle) {
  GameWorld g;
  CallLog calls;
  auto* target = g.world.Create<oTweenWatcher>(5, 5);
  // The move covers 100 px from time 100 to time 300, which puts the target at x = 50 at time 200.
  oTween* t = MakeMove(g, target, 0, 0, 100, 0, 100, 200);
  t->InitPattern(&oTestTracePattern::StaticType());
  const eng::InstanceId id = t->id();
  g.RunUntil(80);  // before its start: patterns run, nothing applied
  EXPECT_EQ(target->x, 5);
  // Drops the pattern runs from before the start. The first two lines are then those of the next
  // frame, at time 100, where the patterns must come before the update.
  calls.lines.clear();
  g.RunUntil(200);
  EXPECT_NEAR(target->x, 50, 1e-9);
  ASSERT_GE(calls.lines.size(), 2u);
  EXPECT_EQ(calls.lines[0], "patterns");
  EXPECT_EQ(calls.lines[1], "updated target");
  // The tween ends at 300, so its pointer is no longer usable here; the id saved earlier tells
  // whether it is gone.
  g.RunUntil(320);
  EXPECT_FALSE(g.world.Exists(id));
  EXPECT_EQ(calls.lines.back(), "ended");
  EXPECT_EQ(std::count(calls.lines.begin(), calls.lines.end(), "ended"), 1);
}

TEST(Tween, StartSnapLeavesTheTargetInPlaceAndKeepsItsLooks) {
  GameWorld g;
  auto* target = g.world.Create<oTweenWatcher>(300, 200);
  target->image_angle = 30;
  target->image_xscale = 2;
  // Only the target, start and lifetime of this move are used. Its pattern is swapped for a
  // movement along an angle, which starts from wherever the tween stands.
  oTween* t = MakeMove(g, target, 0, 0, 0, 0, 100, 1000);
  t->RemovePattern(&oMoveToTarget::StaticType());
  t->InitPattern(&oMoveAlongAngle::StaticType());
  t->SetPatternConfig(CFG_SPEED, 100);
  // With the snap, the tween takes the target's place as its own start. Without it, the target
  // would be pulled to the tween's place near (0, 0).
  t->_start_snap = true;
  g.RunUntil(100);
  EXPECT_EQ(target->x, 300);  // the first active frame, at the start time itself
  EXPECT_TRUE(t->_start_snap_done);
  EXPECT_EQ(t->xstart, 300);
  g.RunUntil(600);
  // Speed 100 is 0.1 px per ms, so 500 ms after the start the target stands at 350. Its angle and
  // scale stay its own, although the tween carries others.
  EXPECT_NEAR(target->x, 300 + 0.1 * (g.GameTime() - 100), 1e-9);
  EXPECT_EQ(target->image_angle, 30);
  EXPECT_EQ(target->image_xscale, 2);
}

// The snap comes before the patterns, so a first active frame that comes
// after the start already shows the move at its time: every device, whatever
// its frames, shows the target at the same place at the same time.
TEST(Tween, AFirstActiveFrameAfterTheStartMovesTheTargetOnFromItsPlace) {
  struct Case {
    double start;
    double frame_ms;
  };
  // With frames counted from 0, the first row has frames at 100 and 120, so the first active one
  // comes 10 ms after the start and must already show x = 301. In the second row frame 105 is 2 ms
  // late, in the third frame 112 is 12 ms late.
  const Case cases[] = {{110, 20}, {103, 7}, {100, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    GameWorld g;
    auto* target = g.world.Create<oTweenWatcher>(300, 200);
    oTween* t = MakeMove(g, target, 0, 0, 0, 0, c.start, 1000);
    t->RemovePattern(&oMoveToTarget::StaticType());
    t->InitPattern(&oMoveAlongAngle::StaticType());
    t->SetPatternConfig(CFG_SPEED, 100);
    t->_start_snap = true;
    g.RunUntil(c.start + c.frame_ms, c.frame_ms);
    ASSERT_TRUE(t->_start_snap_done);
    EXPECT_EQ(t->xstart, 300);
    EXPECT_NEAR(target->x, 300 + 0.1 * (g.GameTime() - c.start), 1e-9);
  }
}

TEST(Tween, MissingTargetAppliesNothingButTheListenerIsStillTold) {
  GameWorld g;
  CallLog calls;
  auto* listener = g.world.Create<oTweenWatcher>(1, 1);
  auto* target = g.world.Create<oTweenWatcher>(2, 2);
  oTween* t = MakeMove(g, target, 0, 0, 100, 0, 0, 1000);
  // A listener apart from the target shows which of the two gets what: it is told of the update
  // but must not be moved itself.
  t->_tween_listener = listener->id();
  // The tween still holds the id of the destroyed target. It has to live on and report an update
  // without a target.
  g.world.Destroy(target);
  g.RunUntil(200);
  EXPECT_TRUE(g.world.Exists(t->id()));
  EXPECT_EQ(listener->x, 1);
  ASSERT_FALSE(calls.lines.empty());
  EXPECT_EQ(calls.lines.back(), "updated none");
}

TEST(Tween, HomingTween) {
  struct Case {
    double dx;
    double ms;  // 0: none
  };
  // A distance of 1.5 px is too short for a tween and gives null. Between 29 and 30 px the time
  // jumps from 800 to 1300 ms, so these two rows pin that boundary.
  const Case cases[] = {{1.5, 0}, {29, 800}, {30, 1300}, {100, 2300}};
  GameWorld g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    oTween* t = get_tween_goto(100, 100, 100 + c.dx, 100, 50);
    if (c.ms == 0) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPatternConfig(CFG_MOVE_TIME, 0), c.ms);
    // Move time and lifetime are equal, so the tween ends as it arrives.
    EXPECT_EQ(t->GetPatternConfig(CFG_LIFETIME, 0), c.ms);
    EXPECT_EQ(t->GetPatternConfig(CFG_FROM_X, 0), to_unsigned_x(100));
    EXPECT_EQ(t->GetPatternConfig(CFG_TO_X, 0), to_unsigned_x(100 + c.dx));
    EXPECT_EQ(t->GetPatternConfig(CFG_MOVE_EASE, 0), EASE_INOUT_BACK);
    EXPECT_TRUE(t->_start_snap);
    EXPECT_EQ(t->init_timestamp, 50);
    EXPECT_EQ(t->GetDebugName(), "oTween#_goto_lerp(" + std::to_string(t->id()));
  }
}

TEST(Tween, ValueTweens) {
  GameWorld g;
  auto* enemy = g.world.Create<oFakeEnemy>(10, 10);
  auto* look = g.world.Create<oTween_State>();
  // Start time 100 and look 2.
  look->SetNextState(100, 2);
  look->_tween_target = enemy->id();
  auto* call = g.world.Create<oTween_MainObjFn>();
  call->init_timestamp = 100;
  call->_tween_target = enemy->id();
  const eng::InstanceId look_id = look->id();
  g.RunUntil(300);
  EXPECT_FALSE(g.world.Exists(look_id));
  // One look per frame of [100, 200] at 20 ms frames.
  EXPECT_EQ(enemy->looks, std::vector<int>(6, 2));
  // Unlike the look tween, which writes on each of its active frames, this one calls its target
  // once in its whole life.
  EXPECT_EQ(enemy->calls, 1);
  EXPECT_EQ(enemy->x, 10);

  // The frame tween hands the frame of its animation to a timed object.
  UseTestSprite(g.world, 0);
  auto* body = g.world.Create<oTweenWatcher>(50, 50);
  auto* frames = g.world.Create<oTween_Img_Idx>();
  frames->InitPattern(&oAlertSpriteAnimate::StaticType());
  frames->BatchSetPatternConfigs({CFG_ANIM_EASE, 1, CFG_ANIM_TIME, 400});
  frames->init_timestamp = 400;
  // The animation runs from 400 to 800, so at 600 it is halfway. A frame above 0 shows that the
  // tween really advanced and that the match is not just two untouched fields.
  frames->_tween_target = frames->_tween_listener = body->id();
  g.RunUntil(600);
  EXPECT_EQ(body->_img_idx, frames->_img_idx);
  EXPECT_GT(body->_img_idx, 0);
  EXPECT_EQ(body->x, 50);
}

TEST(Tween, SnapshotAppliedInAnotherWorldDrivesTheSameCourse) {
  GameWorld host, client;
  oTweenWatcher* targets[2];
  oTween* tweens[2];
  EntityState sent;
  {
    eng::World::Scope s(host.world);
    targets[0] = host.world.Create<oTweenWatcher>(0, 0);
    // Instance ids belong to one world, so the state has to name the target by its object id. Both
    // targets get 12, and each world finds its own instance by it.
    targets[0]->_obj_id = 12;
    tweens[0] = MakeMove(host, targets[0], 10, 20, 210, 120, 100, 1000);
    tweens[0]->_obj_id = 3;
    tweens[0]->_start_snap = true;
    tweens[0]->InitPattern(&oPatrolOrthoAngle::StaticType());
    tweens[0]->EntityInit(sent);
    EXPECT_EQ(sent.state_count, 13);
    tweens[0]->EntitySnapshot(sent);
  }
  {
    eng::World::Scope s(client.world);
    targets[1] = client.world.Create<oTweenWatcher>(0, 0);
    targets[1]->_obj_id = 12;
    tweens[1] = client.world.Create<oTween>(-30, -30);
    tweens[1]->EntityApply(sent, 0);
    tweens[1]->EntityApply(sent, 0);  // a second state adds nothing
  }
  EXPECT_EQ(tweens[1]->_tween_target, targets[1]->id());
  EXPECT_EQ(tweens[1]->_tween_listener, targets[1]->id());
  EXPECT_TRUE(tweens[1]->_start_snap);
  // Still two patterns after two applies, so the second one did not add them again.
  EXPECT_EQ(tweens[1]->_pattern_list.size(), 2u);
  EXPECT_EQ(tweens[1]->GetPatternConfig(CFG_TO_X, 0), to_unsigned_x(210));
  EXPECT_TRUE(client.world.log().Contains("oTween pattern initializing: oMoveToTarget"));
  // Thirty frames of 20 ms end at 600, halfway through the move from 100 to 1100, so both tweens
  // are still alive when the positions are compared.
  for (int i = 0; i < 30; ++i) {
    host.world.RunFrame(0.02);
    client.world.RunFrame(0.02);
  }
  EXPECT_NEAR(targets[0]->x, targets[1]->x, 1e-9);
  EXPECT_NEAR(targets[0]->y, targets[1]->y, 1e-9);
  EXPECT_NE(targets[0]->x, 0);
}

}  // namespace

namespace {

TEST(Tween, TwoLookTweensApplyInCreationOrder) {
  GameWorld g;
  auto* enemy = g.world.Create<oFakeEnemy>();
  // Both start at 0 and share a target, so they write in the same frame and only their order of
  // creation decides which look remains.
  for (int look : {2, 1}) {
    auto* t = g.world.Create<oTween_State>();
    t->SetNextState(0, look);
    t->_tween_target = enemy->id();
  }
  g.world.RunFrame(0.02);
  EXPECT_EQ(enemy->looks, (std::vector<int>{2, 1}));  // the later one stands
}

TEST(Tween, ReceivedTweenValueStaysInItsU16Range) {
  struct Case {
    double sent, held;
  };
  // Values outside the range are clamped and not wrapped: -7 must give 0, where wrapping to 16
  // bits would give 65529.
  const Case cases[] = {{2, 2}, {65535, 65535}, {4294967295.0, 65535}, {-7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    GameWorld g;
    auto* enemy = g.world.Create<oFakeEnemy>();
    auto* look = g.world.Create<oTween_State>();
    EntityState st;
    // id, depth, x, y, time, snap, value, target, listener, N, M
    st.state_values = {4, 0, 150, 150, 0, 0, c.sent, 0, 0, 0, 0};
    look->EntityApply(st, 0);
    EXPECT_EQ(look->_tween_arg, c.held);
    // Called directly, so the look the enemy receives is checked without depending on a frame or
    // on the tween's start.
    look->DoTweenUpdate(enemy);
    ASSERT_EQ(enemy->looks.size(), 1u);
    EXPECT_EQ(enemy->looks[0], static_cast<int>(c.held));
  }
}

TEST(Tween, DrawsOnlyItsPatternsAndOnlyOnceStarted) {
  GameWorld g;
  UseTestSprite(g.world, 0);
  eng::Graphics& gfx = g.world.graphics();
  auto* warn = g.world.Create<oTween>(10, 10);
  warn->InitPattern(&oWarnLineToTarget::StaticType());
  warn->init_timestamp = 200;
  auto* plain = g.world.Create<oTween>(10, 10);
  // This tween has a sprite but no pattern, so anything drawn for it would raise the sprite count
  // above what the warning line accounts for.
  plain->sprite_index = kTestSprite;
  g.RunUntil(100);
  gfx.ResetStats();
  g.world.RunFrame(0.02);  // not started yet
  EXPECT_EQ(gfx.stats().lines, 0);
  EXPECT_EQ(gfx.stats().sprites, 0);
  g.RunUntil(300);
  gfx.ResetStats();
  g.world.RunFrame(0.02);
  EXPECT_EQ(gfx.stats().lines, 2);    // white border, then the red line
  EXPECT_EQ(gfx.stats().sprites, 1);  // the icon at the tip; no tween sprite
  auto* body = g.world.Create<oObject>(10, 10);
  body->sprite_index = kTestSprite;
  g.world.RunFrame(0.02);
  // The new object has already been through one frame, and resetting here makes the counts cover
  // exactly the next one.
  gfx.ResetStats();
  g.world.RunFrame(0.02);
  EXPECT_EQ(gfx.stats().sprites, 2);  // the icon and the timed object's own sprite
}

}  // namespace
