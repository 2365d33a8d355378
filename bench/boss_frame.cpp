// One frame of a boss fight without drawing: the heart boss with three arms
// of orbiting minions that follow it as it sways, and the cloud boss's fan of
// tears with their followers falling back. Items are the minions: every one
// re-aims its tween at the moving boss each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/sprites.h"
#include "engine/world.h"
#include "hostiles/oCloud_XL.h"
#include "hostiles/oFireBall_XL.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"

namespace {

constexpr int kArms = 3;

void Setup(eng::World& world, oEnemy*& heart) {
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
  const double now = knet_game_time(0);
  heart = static_cast<oEnemy*>(world.CreateOnLayer(oFireBall_XL::StaticType(), 450, 260,
                                                   "Instances"));
  for (int k = 0; k < kArms; ++k) {
    oSpawner_Boss* s = boss_spawner(*heart, now, "base");
    s->_dir = 120.0 * k;
    heart->AddSpawner(s);
  }
  auto* cloud =
      static_cast<oEnemy*>(world.CreateOnLayer(oCloud_XL::StaticType(), 450, 120, "Instances"));
  cloud->AddSpawner(cloud->CreateSpawner(now, "cry1"));
  // Past the minions' arrival, into the orbits and the fan.
  for (int i = 0; i < 60 * 3; ++i) world.RunFrame(1.0 / 60.0);
  world.FindLayer("Instances")->visible = false;
}

void BM_BossFrame(benchmark::State& state) {
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  oEnemy* heart = nullptr;
  Setup(world, heart);
  double f = 0;
  for (auto _ : state) {
    f += 1;
    heart->SnapTo(450 + 120 * std::sin(f / 90), 260 + 40 * std::cos(f / 70));
    world.RunFrame(1.0 / 60.0);
  }
  const int minions = world.Count(oFireBall_XL_Follows::StaticType());
  state.SetItemsProcessed(state.iterations() * std::max(1, minions));
  state.counters["minions"] = minions;
  state.counters["hazards"] = world.Count(oObstacle::StaticType());
}
BENCHMARK(BM_BossFrame);

}  // namespace
