// The hazard test of a character: a 16 px circle against the boxes of 500
// hazards spread over the field (a few of them turned); divide by 500 for the
// cost per hazard.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/collision.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "hostiles/oObstacle.h"
#include "net/oknet_game.h"

namespace {

void BM_CircleAgainstHazards(benchmark::State& s) {
  const int count = static_cast<int>(s.range(0));
  eng::WorldOptions o;
  auto clock = std::make_unique<eng::ManualClock>();
  clock->AdvanceMs(1000);
  o.clock = std::move(clock);
  eng::World world(std::move(o));
  eng::World::Scope scope(world);
  world.Create<oknet_game>()->ToggleTimeline(true, true);
  const int bullet = world.graphics().FindSprite("s_bullet");
  for (int i = 0; i < count; ++i) {
    auto* h = world.Create<oObstacle>(20 + (i * 37) % 860, 20 + (i * 53) % 480);
    h->sprite_index = bullet;
    if (i % 10 == 0) h->image_angle = 30;
  }
  std::vector<eng::Instance*> hits;
  for (auto _ : s) {
    eng::CollisionCircleList(world, oObstacle::StaticType(), 446, 224, 16, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  s.SetItemsProcessed(s.iterations() * count);
}
BENCHMARK(BM_CircleAgainstHazards)->Arg(500);

}  // namespace
