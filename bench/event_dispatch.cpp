// One bus dispatch to 100 listeners; divide by 100 for the cost per listener.
#include <benchmark/benchmark.h>

#include "core/kvle_events.h"

namespace {

// Measures how long the event bus takes to hand one event to 100 subscribed instances. The channel
// class is never instantiated; its type is the key for both subscribing and dispatching. Listeners
// subscribe before the timed loop, so that cost stays out of the result.
class oBenchChannel : public eng::Instance {
  ENG_OBJECT(oBenchChannel, eng::Instance)
};
class oBenchListener : public eng::Instance {
  ENG_OBJECT(oBenchListener, eng::Instance)
 public:
  void OnNamespaceEvent(const eng::TypeInfo&, eng::Instance*, const eng::Value& params) override {
    sum += params.Get("id").AsNumber();
  }
  double sum = 0;
};
ENG_REGISTER(oBenchChannel);
ENG_REGISTER(oBenchListener);

void BM_DispatchTo100Listeners(benchmark::State& state) {
  eng::World world;
  eng::World::Scope scope(world);
  for (int i = 0; i < 100; ++i) {
    kvle_addEventListener(oBenchChannel::StaticType(), world.Create<oBenchListener>());
  }
  for (auto _ : state) kvle_dispatchEvent(1, {}, oBenchChannel::StaticType());
  // One iteration counts as 100 items, so the item rate is per listener call.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DispatchTo100Listeners);

}  // namespace
