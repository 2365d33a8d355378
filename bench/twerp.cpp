// Every moving object and widget eases every frame: the cost of one curve.
#include <benchmark/benchmark.h>

#include "core/twerp.h"

namespace {

void BM_TwerpEveryCurve(benchmark::State& state) {
  double t = 0;
  for (auto _ : state) {
    for (int type = EASE_NONE; type < EASE_COUNT; ++type) {
      benchmark::DoNotOptimize(twerp(type, 10, 30, t));
    }
    t += 0.001;
    if (t > 1) t = 0;
  }
  state.SetItemsProcessed(state.iterations() * EASE_COUNT);
}
BENCHMARK(BM_TwerpEveryCurve);

}  // namespace
