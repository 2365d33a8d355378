// Cost of the simulated network: one frame of four discovering devices, and
// packets carried over one connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/net/sim_network.h"
#include "engine/world.h"
#include "net/oKVL_PeerDiscoverer.h"

namespace {

// Steps several worlds joined to one simulated network, first with a discoverer running in each,
// then with a client sending to a host. The network is declared before the worlds, so it is
// destroyed after them. Each world is in scope while its discoverer starts, and the raw pointers
// stay valid because the vector owns the worlds through unique pointers.
void BM_FourDevicesDiscovering(benchmark::State& state) {
  eng::SimNetwork net;
  std::vector<std::unique_ptr<eng::World>> worlds;
  std::vector<eng::World*> raw;
  for (int i = 0; i < 4; ++i) {
    eng::WorldOptions o;
    o.seed = 100 + i;
    worlds.push_back(std::make_unique<eng::World>(std::move(o)));
    worlds.back()->set_sockets(net.Join("127.0.0." + std::to_string(2 + i)));
    eng::World::Scope s(*worlds.back());
    knet_start_discoverer();
    raw.push_back(worlds.back().get());
  }
  for (auto _ : state) net.Step(raw);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourDevicesDiscovering);

void BM_TcpPackets(benchmark::State& state) {
  eng::SimNetwork net;
  net.SetDefaultLink({5, 3, 0});
  eng::World host, client;
  host.set_sockets(net.Join("127.0.0.2"));
  client.set_sockets(net.Join("127.0.0.3"));
  host.sockets().TcpListen(52020, 32);
  const eng::SocketId s = client.sockets().TcpConnect("127.0.0.2", 52020);
  // These untimed steps carry the connection attempt forward before the first packet is sent.
  for (int i = 0; i < 60; ++i) net.Step({&host, &client});
  eng::Buffer packet(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Ten sends share one step, hence the factor 10 in both totals: 512-byte packets count as 5120
    // bytes per iteration.
    for (int i = 0; i < 10; ++i) client.sockets().Send(s, packet, packet.size());
    net.Step({&host, &client});
  }
  state.SetItemsProcessed(state.iterations() * 10);
  state.SetBytesProcessed(state.iterations() * 10 * state.range(0));
}
BENCHMARK(BM_TcpPackets)->Arg(16)->Arg(512);

}  // namespace
