// Timed objects and tweens made by the host arrive on two clients over the
// simulated network and run the same course there on the shared game clock.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/kvle_events.h"
#include "hostiles/oWarnedCircle.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"
#include "support/net_room.h"

namespace {

// A game clock, and plain timed objects in a slot of the entity table (only
// the table's types travel with a list of their own).
void Prepare(eng::World& w) {
  oknet_game* g = w.Create<oknet_game>();
  g->persistent = true;  // across the room change into Game
  g->ToggleTimeline(true, true);
  knet_init()->entity_array[6] = "oObject";
}

// Every device's game clock standing at `t`, then one frame on each.
void ShowAt(NetRoom& r, double t) {
  for (eng::World* w : r.worlds()) {
    oknet_game* g = w->First<oknet_game>();
    g->_time_start = 1;
    g->_time_paused = true;
    g->_time_now = t;
  }
  for (eng::World* w : r.worlds()) w->RunFrame(0);
}

// What the entity's owner would send now.
std::vector<double> StateOf(NetRoom::Device& d, oObject& o) {
  eng::World::Scope s(d.world);
  EntityState st;
  o.EntitySnapshot(st);
  return st.state_values;
}

TEST(Replication, TimedObjectsAndTweensRunTheSameCourseOnEveryDevice) {
  NetRoom r(2, Prepare);
  r.On(*r.host, [&] {
    double next_id = 0;
    r.host->world.Get<ObjectIdSource>().NewObjectId = [next_id]() mutable { return ++next_id; };
  });
  r.JoinAndEnter();
  oObject* body = nullptr;
  oTween* tween = nullptr;
  r.On(*r.host, [&] {
    body = knet_instance_create_layer<oObject>(200, 150, "Instances");
    body->InitPattern(&oMoveAlongAngle::StaticType());
    body->InitPattern(&oPatrolOrthoAngle::StaticType());
    body->BatchSetPatternConfigs(
        {CFG_DIRECTION, 30, CFG_SPEED, 40, CFG_WOBBLE_AMPLITUDE, 25, CFG_FLIP_X, 0, CFG_COLOR, 4});
    body->SetInitTimestamp(1000);
    // A second object, moved by a tween that finds it by its identifier.
    auto* target = knet_instance_create_layer<oObject>(100, 100, "Instances");
    tween = knet_instance_create_layer<oTween>(100, 100, "Instances");
    tween->InitPattern(&oMoveToTarget::StaticType());
    tween->init_timestamp = 1500;
    tween->_tween_target = tween->_tween_listener = target->id();
    tween->BatchSetPatternConfigs({CFG_FROM_X, to_unsigned_x(100), CFG_FROM_Y, to_unsigned_y(100),
                                   CFG_TO_X, to_unsigned_x(400), CFG_TO_Y, to_unsigned_y(300),
                                   CFG_MOVE_EASE, 1, CFG_LIFETIME, 2000});
  });
  const eng::InstanceId tween_id = tween->id();
  r.Run(500);
  const std::vector<double> sent = StateOf(*r.host, *body);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    eng::World& w = r.client(c).world;
    ASSERT_EQ(w.Count(oObject::StaticType()), 3);  // two objects and the tween
    oObject* copy = nullptr;
    w.ForEach<oObject>([&](oObject* o) {
      if (o->_obj_id == body->_obj_id) copy = o;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(StateOf(r.client(c), *copy), sent);
    EXPECT_EQ(copy->b_color, body->b_color);
    EXPECT_EQ(copy->image_xscale, -1);
  }
  for (double t : {1000.0, 1800.0, 2600.0, 3400.0, 5000.0}) {
    SCOPED_TRACE(t);
    ShowAt(r, t);
    for (int c = 0; c < 2; ++c) {
      std::vector<oObject*> mine = r.host->world.All<oObject>();
      std::vector<oObject*> theirs = r.client(c).world.All<oObject>();
      ASSERT_EQ(mine.size(), theirs.size());
      for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_NEAR(mine[i]->x, theirs[i]->x, 1e-9);
        EXPECT_NEAR(mine[i]->y, theirs[i]->y, 1e-9);
      }
    }
  }
  EXPECT_NE(body->x, 200);
  EXPECT_FALSE(r.host->world.Exists(tween_id));  // its lifetime is over on every device
  EXPECT_EQ(r.client(0).world.Count(oTween::StaticType()), 0);
}

// Every entity update a client takes in, by origin id.
class oUpdatesHeard : public eng::Instance {
  ENG_OBJECT(oUpdatesHeard, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo&, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() == KNET_ENTITY && p.Get("code").AsInt() == KNET_ENTITY_UPDATE) {
      ++of[p.Get("values").At(1).AsNumber()];
    }
  }
  std::map<double, int> of;
};
ENG_REGISTER(oUpdatesHeard);

void PrepareToHear(eng::World& w) {
  Prepare(w);
  w.Create<oUpdatesHeard>();
}

TEST(Replication, AnEnemyArrivesOnceWithEveryFieldAndItsBodyAgreesEverywhere) {
  NetRoom r(2, PrepareToHear);
  r.JoinAndEnter();
  oEnemy* enemy = r.On(*r.host, [&] {
    auto* e = knet_instance_create_layer<oEnemy>(300, 200, "Instances");
    e->SetInitTimestamp(1000);
    e->SetHealth(3, 2);
    e->_bound_hammers = 1;
    e->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_ONCE);
    e->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_REPEAT);
    e->SetBodyConfig(CFG_WARN_TIME, 500);
    e->BatchSetBodyConfig({CFG_COLOR, 5, CFG_SPRITE, 2});
    return e;
  });
  r.Run(3000);
  EntityState sent;
  r.On(*r.host, [&] { enemy->EntitySnapshot(sent); });
  const double origin = r.host->manager().owned_entity_list.back().origin_id;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    eng::World& w = r.client(c).world;
    EXPECT_EQ(w.First<oUpdatesHeard>()->of[origin], 1);
    ASSERT_EQ(w.Count(oEnemy::StaticType()), 1);
    oEnemy* copy = w.First<oEnemy>();
    EntityState got;
    r.On(r.client(c), [&] { copy->EntitySnapshot(got); });
    EXPECT_EQ(got.state_values, sent.state_values);
    ASSERT_NE(copy->Body(), nullptr);
    EXPECT_EQ(copy->Body()->GetPatternConfig(CFG_WARN_TIME, 0), 500);
    EXPECT_EQ(copy->Body()->color_index, 5);
    EXPECT_EQ(copy->Body()->sprite_index, enemy->Body()->sprite_index);
  }
  // Hidden for its warning, then shown, at the same place on every device.
  struct When {
    double t;
    bool active;
  };
  for (const When& when :
       {When{1200, false}, When{1499, false}, When{1501, true}, When{4000, true}}) {
    SCOPED_TRACE(when.t);
    ShowAt(r, when.t);
    for (eng::World* w : r.worlds()) {
      auto* body = dynamic_cast<oWarnedCircle*>(w->First<oEnemy>()->Body());
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->_active, when.active);
      EXPECT_EQ(body->x, 300);
      EXPECT_EQ(body->y, 200);
    }
  }
}

}  // namespace
