// One playback step of a remote puppet holding n samples whose pair lies at
// the newest end (the usual case): its cost should not grow with n.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/world.h"
#include "objects/oPlayerNetworked.h"

namespace {

void BM_PuppetPlayback(benchmark::State& s) {
  const int n = static_cast<int>(s.range(0));
  eng::World world;
  eng::World::Scope scope(world);
  auto* p = world.Create<oPlayerNetworked>();
  p->player_index = 1;
  const double now = 1e6;
  for (int k = 0; k < n; ++k) p->_netcoord_list.emplace_back(now - 80.0 * k, 100 + k, 200);
  for (auto _ : s) {
    p->_netcoord_list.front().reached_ = false;
    p->Playback(now + 100);
    benchmark::DoNotOptimize(p->x);
  }
}
BENCHMARK(BM_PuppetPlayback)->Arg(2)->Arg(64);

}  // namespace
