// Writing and reading one enemy state: a boss as the waves fill it (seven
// queue entries, four body settings). The read is the first apply, which
// queues the entries and configures the body.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"

namespace {

struct Scene {
  Scene() : world(Options()), scope(world) {
    world.Create<oknet_game>()->ToggleTimeline(true, true);
    world.Get<ObjectIdSource>().NewObjectId = [] { return 12; };
    boss = world.Create<oEnemy>(446, 224);
    boss->SetHealth(3);
    for (double count : {1, 1, 0, 1, 0, 1, 0}) {
      boss->AddEnemyPattern(&oEnemyPattern::StaticType(), count);
    }
    boss->BatchSetBodyConfig(
        {CFG_WARN_TIME, 1500, CFG_SPRITE, 9, CFG_ALERT_ICON, 41, CFG_DIRECTION, 180});
    boss->EntityInit(state);
    boss->EntitySnapshot(state);
    world.log().Clear();
  }
  static eng::WorldOptions Options() {
    eng::WorldOptions o;
    auto clock = std::make_unique<eng::ManualClock>();
    clock->AdvanceMs(1000);
    o.clock = std::move(clock);
    return o;
  }
  eng::World world;
  eng::World::Scope scope;
  oEnemy* boss = nullptr;
  EntityState state;
};

void BM_EnemyStateWrite(benchmark::State& s) {
  Scene scene;
  for (auto _ : s) {
    scene.boss->EntitySnapshot(scene.state);
    benchmark::DoNotOptimize(scene.state.state_values.data());
  }
}
BENCHMARK(BM_EnemyStateWrite);

void BM_EnemyStateRead(benchmark::State& s) {
  Scene scene;
  oEnemy* copy = scene.world.Create<oEnemy>(-30, -30);
  for (auto _ : s) {
    // Back to a copy that has seen no state yet.
    copy->_obj_id = -1;
    copy->enemy_pattern_list.clear();
    copy->_init_configs.clear();
    copy->EntityApply(scene.state, 0);
    benchmark::DoNotOptimize(copy->enemy_pattern_list.data());
  }
}
BENCHMARK(BM_EnemyStateRead);

}  // namespace
