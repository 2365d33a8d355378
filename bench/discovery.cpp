// Cost of a flood of forged adverts: each from its own address with its own
// id, then the advert tick that follows them (the table keeps 32 at most, so
// the tick sends one broadcast and 32 directed adverts however many came).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "net/oKVL_PeerDiscoverer.h"

namespace {

// Hands the discoverer its datagrams directly and counts what it sends.
class CountingSockets : public eng::Sockets {
 public:
  eng::SocketId UdpOpen(std::uint16_t) override { return 0; }
  bool SendTo(eng::SocketId, const std::string&, std::uint16_t, const eng::Buffer&,
              std::size_t) override {
    ++sent;
    return true;
  }
  std::uint64_t sent = 0;
};

void BM_ForgedAdverts(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<eng::Value> adverts;
  for (int i = 0; i < n; ++i) {
    auto b = std::make_shared<eng::Buffer>(oKVL_PeerDiscoverer::kAdvertSize);
    b->WriteString("FORGED-" + std::to_string(i));
    adverts.push_back(eng::Value::NewMap(
        {{"type", eng::kNetTypeData},
         {"id", 0},
         {"ip", "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250)},
         {"port", 58085},
         {"buffer", b},
         {"size", 46}}));
  }
  std::uint64_t sent = 0;
  for (auto _ : state) {
    eng::World world;
    auto sockets = std::make_unique<CountingSockets>();
    CountingSockets* raw = sockets.get();
    world.set_sockets(std::move(sockets));
    eng::World::Scope scope(world);
    oKVL_PeerDiscoverer* d = knet_start_discoverer();
    for (const eng::Value& v : adverts) d->OnAsync(eng::AsyncKind::kNetworking, v);
    raw->sent = 0;
    d->Step(d->discovery_interval);
    sent = raw->sent;
    benchmark::DoNotOptimize(d->peer_id_list.size());
  }
  state.counters["datagrams_per_tick"] = static_cast<double>(sent);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ForgedAdverts)->Arg(100)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
