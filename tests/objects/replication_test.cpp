// Timed objects and tweens made by the host arrive on two clients over the
// simulated network and run the same course there on the shared game clock.
#include <gtest/gtest.h>

#include <vector>

#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/oknet_game.h"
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
  EXPECT_FALSE(tween->alive());  // its lifetime is over on every device
  EXPECT_EQ(r.client(0).world.Count(oTween::StaticType()), 0);
}

}  // namespace
