// One frame of a normal wave without drawing: six enemies, one of each kind,
// walking their paths and circles with their bullet spawners and bullets,
// among 500 live hazards (orbiting and wobbling, as in the timed-object
// benchmark, so none leaves the field); the layer they are on is hidden, so
// the frame leaves out their drawing. Items are the 500 hazards: the cost
// per item is the whole frame's over 500, to set against that benchmark's
// cost per object.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/paths.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/oPathManager.h"
#include "flow/waves_fn.h"
#include "hostiles/oLoopCircle.h"
#include "hostiles/oLoopPath.h"
#include "hostiles/oObstacle.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oMovePatterns.h"

namespace {

constexpr int kHazards = 500;

void Setup(eng::World& world) {
  knet_set_sprite_resolver(world, [](std::string_view name) {
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
    return s ? s->number : -1;
  });
  eng::RoomDef room;
  room.number = 1;
  room.name = "Bench";
  room.width = 900;
  room.height = 520;
  room.layers = {{"Instances", 0}};
  std::vector<eng::RoomDef> rooms;
  rooms.push_back(std::move(room));
  world.SetRooms(std::move(rooms));
  world.StartRoom(1);
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  world.Create<oPathManager>(0, 0, 0);
  struct Walker {
    const eng::TypeInfo* kind;
    double path, node;
  };
  // Clouds and winds walk polylines, fireballs orbit circles (as the waves
  // place them: centre, radius and angle from the circle path).
  const Walker walkers[] = {{&oCloud_s::StaticType(), 19, 0}, {&oCloud_m::StaticType(), 22, 1},
                            {&oWind_s::StaticType(), 18, 0},  {&oWind_m::StaticType(), 23, 2},
                            {&oFireBall_s::StaticType(), 12, 90},
                            {&oFireBall_m::StaticType(), 11, 270}};
  for (const Walker& w : walkers) {
    const bool circle = is_a_circle(w.path);
    const auto c = get_circle_center_xy(w.path);
    const double r = get_circle_radius(w.path);
    double x = 0, y = 0;
    if (circle) {
      x = c[0];
      y = c[1] - r * (w.node == 90 ? 1 : -1);
    } else {
      const eng::PathPoint p = eng::PathRegistry::Find(static_cast<int>(w.path))->Node(w.node);
      x = p.x;
      y = p.y;
    }
    auto* e = static_cast<oEnemy*>(world.CreateOnLayer(*w.kind, x, y, "Instances"));
    e->SetBodyConfig(CFG_WARN_TIME, GetSlideInTime());
    e->AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
    if (circle) {
      e->BatchSetBodyConfig({CFG_CENTER_X, to_unsigned_x(c[0]), CFG_CENTER_Y, to_unsigned_y(c[1]),
                             CFG_RADIUS, r, CFG_ANGLE_FROM, w.node});
      e->AddEnemyPattern(&oLoopCircle::StaticType(), PATTERN_REPEAT);
    } else {
      e->BatchSetBodyConfig({CFG_PATH, w.path, CFG_PATH_EASE, 20, CFG_PATH_NODE, w.node});
      e->AddEnemyPattern(&oLoopPath::StaticType(), PATTERN_REPEAT);
    }
  }
  for (int i = 0; i < kHazards; ++i) {
    auto* h = world.CreateOnLayer<oObstacle>(446, 224, "Instances");
    h->InitPattern(&oMoveAround::StaticType());
    h->InitPattern(&oPatrolOrthoAngle::StaticType());
    h->SetPatternConfig(CFG_ANGLE_FROM, i % 360);
    h->SetPatternConfig(CFG_RADIUS, 20 + i % 150);
  }
  // Past the slide-ins, into the walks with their shots.
  for (int i = 0; i < 60 * 8; ++i) world.RunFrame(1.0 / 60.0);
  // Without drawing: what the layer holds (hazards, enemies, bullets, tweens)
  // is left out of the draw phase.
  world.FindLayer("Instances")->visible = false;
}

void BM_WaveFrame(benchmark::State& state) {
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  Setup(world);
  for (auto _ : state) world.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kHazards);
  state.counters["spawners"] = world.Count(oSpawner::StaticType());
  state.counters["hazards"] = world.Count(oObstacle::StaticType());
}
BENCHMARK(BM_WaveFrame);

}  // namespace
