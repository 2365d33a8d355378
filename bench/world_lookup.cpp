// The world's lookups and its frame on their own, with 160 instances of a few
// types spread over a few depths (a busy wave):
//   BM_WorldGet: per-world state, found by its type;
//   BM_WorldTypeQueries: First, Last and Count of a type and a walk over it;
//   BM_WorldFind: an instance by its id;
//   BM_WorldFrame: a whole frame against the graphics base that draws
//   nothing; "allocs_per_frame" counts its heap allocations after the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/alloc_count.h"
#include "engine/world.h"

namespace {

class oBenchThing : public eng::Instance {
  ENG_OBJECT(oBenchThing, eng::Instance)
 public:
  void OnUpdate() override { x += 1; }
  void OnDraw() override { world().graphics().DrawSprite(sprite_index, image_index, x, y); }
};
class oBenchEnemy : public oBenchThing {
  ENG_OBJECT(oBenchEnemy, oBenchThing)
};
class oBenchCoin : public oBenchThing {
  ENG_OBJECT(oBenchCoin, oBenchThing)
};
ENG_REGISTER(oBenchThing);
ENG_REGISTER(oBenchEnemy);
ENG_REGISTER(oBenchCoin);

template <int N>
struct BenchState {
  int value = N;
};

// A world with a room of one layer and 160 instances over four depths.
struct BusyWorld {
  eng::World world;
  std::vector<eng::InstanceId> ids;
  BusyWorld() {
    std::vector<eng::RoomDef> rooms(1);
    rooms[0].number = 0;
    rooms[0].layers = {{"Instances", 0}};
    world.SetRooms(rooms);
    world.StartRoom(0);
    const double depths[] = {0, -100, 50, 0};
    for (int i = 0; i < 160; ++i) {
      eng::Instance* inst = i % 3 == 0   ? world.CreateOnLayer<oBenchEnemy>(i, 0, "Instances")
                            : i % 3 == 1 ? world.CreateOnLayer<oBenchCoin>(i, 0, "Instances")
                                         : world.CreateOnLayer<oBenchThing>(i, 0, "Instances");
      inst->depth = depths[i % 4];
      ids.push_back(inst->id());
    }
  }
};

void BM_WorldGet(benchmark::State& state) {
  eng::World world;
  long sum = 0;
  for (auto _ : state) {
    sum += world.Get<BenchState<1>>().value + world.Get<BenchState<2>>().value +
           world.Get<BenchState<3>>().value + world.Get<BenchState<4>>().value;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_WorldGet);

void BM_WorldTypeQueries(benchmark::State& state) {
  BusyWorld b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.world.First<oBenchEnemy>());
    benchmark::DoNotOptimize(b.world.Last<oBenchCoin>());
    benchmark::DoNotOptimize(b.world.Count(oBenchEnemy::StaticType()));
    double sum = 0;
    b.world.ForEach<oBenchCoin>([&](oBenchCoin* c) { sum += c->x; });
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WorldTypeQueries);

void BM_WorldFind(benchmark::State& state) {
  BusyWorld b;
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.world.Find(b.ids[k]));
    k = (k + 7) % b.ids.size();
  }
}
BENCHMARK(BM_WorldFind);

void BM_WorldFrame(benchmark::State& state) {
  BusyWorld b;
  for (int i = 0; i < 3; ++i) b.world.RunFrame();
  const long before = g_allocs.load();
  for (auto _ : state) b.world.RunFrame();
  state.counters["allocs_per_frame"] =
      double(g_allocs.load() - before) / double(std::max<long>(1, state.iterations()));
}
BENCHMARK(BM_WorldFrame);

}  // namespace
