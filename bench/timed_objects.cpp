// One frame of 1,000 timed objects with two patterns each (an endless orbit
// and a wobble, so none leaves the field); divide by 1,000 for the cost per object.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world.h"
#include "net/oknet_game.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"

namespace {

void BM_TimedObjectsFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  for (int i = 0; i < count; ++i) {
    auto* obj = world.Create<oObject>(446, 224);
    obj->InitPattern(&oMoveAround::StaticType());
    obj->InitPattern(&oPatrolOrthoAngle::StaticType());
    obj->SetPatternConfig(CFG_ANGLE_FROM, i % 360);
    obj->SetPatternConfig(CFG_RADIUS, 20 + i % 150);
  }
  world.RunFrame();
  for (auto _ : state) world.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TimedObjectsFrame)->Arg(1000);

}  // namespace
