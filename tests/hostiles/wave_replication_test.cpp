// Enemies of each kind that the host makes reach a client once; from then on
// both devices walk the same courses and fire at the same game times, each
// making its own bullets, whatever their frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string_view>
#include <vector>

#include "core/kvle_events.h"
#include "engine/paths.h"
#include "engine/sprites.h"
#include "flow/networked_create.h"
#include "flow/oPathManager.h"
#include "flow/oSpawner_presets.h"
#include "flow/waves_fn.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/oLoopCircle.h"
#include "hostiles/oLoopPath.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "support/net_room.h"

namespace {

void Prepare(eng::World& w) {
  oknet_game* g = w.Create<oknet_game>();
  g->persistent = true;  // across the room change into Game
  g->ToggleTimeline(true, true);
  knet_set_sprite_resolver(w, [](std::string_view name) {
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
    return s ? s->number : -1;
  });
}

// The device's game clock standing at `t`, and one frame there.
void At(eng::World& w, double t) {
  eng::World::Scope scope(w);
  oknet_game* g = w.First<oknet_game>();
  g->_time_start = 1;
  g->_time_paused = true;
  g->_time_now = t;
  w.RunFrame(0);
}

// One enemy of each kind, placed on paths and circles as a wave places them.
void MakeWave() {
  struct Walker {
    const eng::TypeInfo* kind;
    int path;
    double at;  // node, or angle on a circle
  };
  const Walker walkers[] = {
      {&oCloud_s::StaticType(), 19, 0},     {&oCloud_m::StaticType(), 46, 2},
      {&oWind_s::StaticType(), 18, 1},      {&oWind_m::StaticType(), 23, 1},
      {&oFireBall_s::StaticType(), 31, 90}, {&oFireBall_m::StaticType(), 48, 270}};
  for (const Walker& w : walkers) {
    const bool circle = is_a_circle(w.path);
    const auto c = get_circle_center_xy(w.path);
    const double r = get_circle_radius(w.path);
    const double rad = w.at * std::numbers::pi / 180;
    const eng::PathPoint node = eng::PathRegistry::Find(w.path)->Node(w.at);
    const double x = circle ? c[0] + r * std::cos(rad) : node.x;
    const double y = circle ? c[1] - r * std::sin(rad) : node.y;
    auto* e = static_cast<oEnemy*>(CreateNetworked(x, y, "Instances", *w.kind));
    e->SetBodyConfig(CFG_WARN_TIME, GetSlideInTime());
    e->AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
    if (circle) {
      e->BatchSetBodyConfig({CFG_CENTER_X, to_unsigned_x(c[0]), CFG_CENTER_Y, to_unsigned_y(c[1]),
                             CFG_RADIUS, r, CFG_ANGLE_FROM, w.at});
      e->AddEnemyPattern(&oLoopCircle::StaticType(), PATTERN_REPEAT);
    } else {
      e->BatchSetBodyConfig(
          {CFG_PATH, static_cast<double>(w.path), CFG_PATH_EASE, 20, CFG_PATH_NODE, w.at});
      e->AddEnemyPattern(&oLoopPath::StaticType(), PATTERN_REPEAT);
    }
  }
}

// Entity updates a client takes in, by origin id.
class oWaveUpdatesHeard : public eng::Instance {
  ENG_OBJECT(oWaveUpdatesHeard, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnCleanUp() override { kvle_removeEventListener(oKVL_GameClient::StaticType(), this); }
  void OnNamespaceEvent(const eng::TypeInfo&, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() == KNET_ENTITY && p.Get("code").AsInt() == KNET_ENTITY_UPDATE) {
      ++of[p.Get("values").At(1).AsNumber()];
    }
  }
  std::map<double, int> of;
};
ENG_REGISTER(oWaveUpdatesHeard);

// What a device shows: each enemy's body by identifier, and the start times
// of every shot it has made.
struct Seen {
  std::map<double, std::vector<std::pair<double, double>>> bodies;
  std::map<eng::InstanceId, double> shots;
};

void Look(eng::World& w, Seen& seen, bool sample) {
  w.ForEach<oObstacle>([&](oObstacle* o) {
    if (dynamic_cast<CompoundBullet*>(o)) seen.shots.emplace(o->id(), o->GetInitTimestamp());
  });
  if (!sample) return;
  w.ForEach<oEnemy>([&](oEnemy* e) {
    if (const oObject* body = e->Body()) seen.bodies[e->_obj_id].emplace_back(body->x, body->y);
  });
}

std::multiset<double> Times(const Seen& s) {
  std::multiset<double> out;
  for (const auto& [id, t] : s.shots) out.insert(t);
  return out;
}

TEST(WaveReplication, EachKindArrivesOnceAndBothDevicesShowTheSameCourseAndShots) {
  NetRoom r(1, Prepare);
  r.On(*r.host, [&] {
    r.host->world.Get<ObjectIdSource>().NewObjectId = [n = 0.0]() mutable { return ++n; };
  });
  r.JoinAndEnter();
  r.On(r.client(0), [&] { r.client(0).world.Create<oWaveUpdatesHeard>(); });
  for (eng::World* w : r.worlds()) {
    At(*w, 1000);
    eng::World::Scope s(*w);
    w->Create<oPathManager>(0, 20, 0);
  }
  r.On(*r.host, [&] { MakeWave(); });
  r.Run(500);  // both clocks stand at 1000 meanwhile

  eng::World& host = r.host->world;
  eng::World& client = r.client(0).world;
  for (const eng::TypeInfo* kind :
       {&oCloud_s::StaticType(), &oCloud_m::StaticType(), &oWind_s::StaticType(),
        &oWind_m::StaticType(), &oFireBall_s::StaticType(), &oFireBall_m::StaticType()}) {
    SCOPED_TRACE(kind->name);
    EXPECT_EQ(client.Count(*kind), 1);
  }
  // Each enemy came in one update, and nothing else came.
  auto* heard = client.First<oWaveUpdatesHeard>();
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->of.size(), 6u);
  for (const auto& [origin, n] : heard->of) EXPECT_EQ(n, 1) << origin;

  // The host at 50 frames a second, the client at about 33, both over the
  // same 14 s of game time, compared where both stand at once: during the
  // warning lines, the slides and the legs.
  const std::set<double> samples = {2080, 3520, 4720, 6520, 9820, 12220, 14620};
  Seen on_host, on_client;
  for (double t = 1000, u = 1000; t <= 15000 || u <= 15000;) {
    if (t <= u) {
      At(host, t);
      Look(host, on_host, samples.count(t) > 0);
      t += 20;
    } else {
      At(client, u);
      Look(client, on_client, samples.count(u) > 0);
      u += 30;
    }
  }
  ASSERT_EQ(on_host.bodies.size(), 6u);
  EXPECT_EQ(on_client.bodies.size(), 6u);
  for (const auto& [id, mine] : on_host.bodies) {
    SCOPED_TRACE(id);
    const auto& theirs = on_client.bodies[id];
    ASSERT_EQ(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
      EXPECT_NEAR(mine[i].first, theirs[i].first, 1e-6) << "sample " << i;
      EXPECT_NEAR(mine[i].second, theirs[i].second, 1e-6) << "sample " << i;
    }
  }
  // The same shots at the same game times, each device's own.
  EXPECT_GT(on_host.shots.size(), 10u);
  EXPECT_EQ(Times(on_host), Times(on_client));
  EXPECT_EQ(heard->of.size(), 6u);  // no bullet travelled
}

TEST(WaveReplication, TheBackgroundSpawnerIsNoEntityAndOnlyTheHostsMakeObstacles) {
  NetRoom r(1, Prepare);
  r.JoinAndEnter();
  for (eng::World* w : r.worlds()) {
    // Started again now that the clock has left 0 (a start at 0 is none).
    eng::World::Scope s(*w);
    w->First<oknet_game>()->ToggleTimeline(false, true);
    w->First<oknet_game>()->ToggleTimeline(true, true);
  }
  eng::InstanceId on_host = KVL_NONE, on_client = KVL_NONE;
  // Made as the scoreboard makes it on every device; a client's gets nothing.
  r.On(*r.host, [&] {
    EXPECT_EQ(
        r.On(r.client(0),
             [] { return CreateNetworked(0, 0, "Instances", oSpawner_Background::StaticType()); }),
        nullptr);
    auto* s = static_cast<oSpawner*>(
        CreateNetworked(0, 0, "Instances", oSpawner_Background::StaticType()));
    s->spawn_networked_obs = true;
    s->init_timestamp = knet_game_time(0);
    s->_interval = 400;
    on_host = s->id();
  });
  // A spawner of networked objects that a client runs all the same.
  r.On(r.client(0), [&] {
    auto* s = r.client(0).world.Create<oSpawner_Background>(0, 0);
    s->spawn_networked_obs = true;
    s->init_timestamp = knet_game_time(0);
    s->_interval = 400;
    on_client = s->id();
  });
  r.Run(2000);
  for (const auto& [origin, inst] : r.host->manager().local_entity_map) {
    EXPECT_NE(inst, on_host) << "the spawner became an entity";
  }
  r.On(*r.host, [&] { r.host->world.Destroy(on_host); });
  r.Run(300);  // the last obstacle on its way
  eng::World& host = r.host->world;
  eng::World& client = r.client(0).world;
  const int made = host.Count(oObstacle::StaticType());
  EXPECT_GE(made, 4);
  // Every obstacle on the client is a copy of one of the host's.
  EXPECT_EQ(client.Count(oObstacle::StaticType()), made);
  EXPECT_GE(client.Find<oSpawner>(on_client)->spawned_number, 4);
  EXPECT_EQ(client.Count(oSpawner::StaticType()), 1);
}

}  // namespace
