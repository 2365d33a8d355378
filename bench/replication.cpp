// The snapshot pass of the net manager over owned once-type entities
// (obstacles) that have all been sent, so none is due: the cost that every
// frame pays for entities that travel once. Items are entities.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/oKVL_NetManager.h"
#include "hostiles/oObstacle.h"

namespace {

void BM_SnapshotPassNoneDue(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  oKVL_NetManager* m = knet_init();
  for (int i = 0; i < count; ++i) knet_entity_create_depth(100, 100, 0, oObstacle::StaticType());
  if (static_cast<int>(m->owned_entity_list.size()) != count) {
    state.SkipWithError("not every object became an entity");
    return;
  }
  m->OnPreDraw();  // each is sent once here
  m->entity_buffer.Clear();
  for (auto _ : state) {
    m->OnPreDraw();
    benchmark::DoNotOptimize(m->entity_buffer.tell());
  }
  if (m->entity_buffer.tell() != 0) state.SkipWithError("an entity was sent again");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SnapshotPassNoneDue)->Arg(1000);

}  // namespace
