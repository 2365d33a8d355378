// The game link at rest on the simulated network: how far a client's clock
// is from the host's after one full time-sync series, and what an idle peer
// costs on the wire.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/backend/net/sim_network.h"
#include "engine/world.h"
#include "net/knet_time.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kHost = "127.0.0.2";

struct Devices {
  Devices(std::uint64_t seed, int clients) : net(seed) {
    host = Make(kHost);
    for (int i = 0; i < clients; ++i) peers.push_back(Make("127.0.0." + std::to_string(3 + i)));
  }
  std::unique_ptr<eng::World> Make(const std::string& addr) {
    auto w = std::make_unique<eng::World>();
    w->set_sockets(net.Join(addr));
    w->SetRooms(MakeRoomList());
    w->StartRoom(Lobby);
    all.push_back(w.get());
    return w;
  }
  void Run(double ms, double frame = kFrame) {
    for (double t = 0; t < ms; t += frame * 1000) net.Step(all, frame);
  }
  void Start() {
    {
      eng::World::Scope s(*host);
      knet_start_server();
    }
    for (auto& p : peers) {
      eng::World::Scope s(*p);
      knet_start_client(kHost);
    }
  }
  eng::SimNetwork net;
  std::vector<eng::World*> all;
  std::unique_ptr<eng::World> host;
  std::vector<std::unique_ptr<eng::World>> peers;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const double at = p * static_cast<double>(v.size() - 1);
  const std::size_t lo = static_cast<std::size_t>(at);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Arg 0: symmetric 5 ms +- 3 ms; arg 1: the same mean with 4 ms of asymmetry
// (7 ms towards the client, 3 ms towards the host). At 60 frames a second the
// frames, and the host's answer waiting for its next send pass (up to 100 ms,
// invisible to the latency estimate), weigh more than the wire; arg 1 = 1000
// runs millisecond frames to show the wire's share.
void BM_ClockErrorAfterTimeSync(benchmark::State& state) {
  const bool asymmetric = state.range(0) == 1;
  const double frame = 1.0 / static_cast<double>(state.range(1));
  const int kSeeds = state.range(1) > 100 ? 40 : 200;
  std::vector<double> error, abs_error;
  for (auto _ : state) {
    error.clear();
    abs_error.clear();
    for (int seed = 1; seed <= kSeeds; ++seed) {
      Devices d(static_cast<std::uint64_t>(seed), 1);
      d.net.SetDefaultLink({5, 3, 0});
      if (asymmetric) {
        d.net.SetLink(kHost, "127.0.0.3", {7, 3, 0});
        d.net.SetLink("127.0.0.3", kHost, {3, 3, 0});
      }
      // The host has been up for a while, and its send pass runs at some
      // phase against the client's requests: both differ from seed to seed.
      std::mt19937 rng(static_cast<std::uint32_t>(seed));
      static_cast<eng::ManualClock&>(d.host->clock())
          .AdvanceMs(std::uniform_real_distribution<double>(0, 5000)(rng));
      {
        eng::World::Scope s(*d.host);
        knet_start_server();
      }
      d.Run(std::uniform_int_distribution<int>(0, 30)(rng) * kFrame * 1000, frame);
      {
        eng::World::Scope s(*d.peers[0]);
        knet_start_client(kHost);
      }
      d.Run(6500, frame);  // ten requests, half a second apart, and their answers
      double client_time = 0;
      {
        eng::World::Scope s(*d.peers[0]);
        client_time = knet_current_time();
      }
      const double e = client_time - d.host->clock().LocalMs();
      error.push_back(e);
      abs_error.push_back(std::fabs(e));
    }
  }
  state.counters["err_p50_ms"] = Percentile(error, 0.5);
  state.counters["abs_err_p50_ms"] = Percentile(abs_error, 0.5);
  state.counters["abs_err_p95_ms"] = Percentile(abs_error, 0.95);
  state.counters["seeds"] = kSeeds;
}
BENCHMARK(BM_ClockErrorAfterTimeSync)
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Idle peers after the time-sync series: what the host sends each and what
// each sends the host, per second (TCP bytes include the frame length).
void BM_IdlePeerTraffic(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  constexpr double kIdleMs = 20000;
  double host_bytes = 0, host_packets = 0, peer_bytes = 0, peer_packets = 0;
  for (auto _ : state) {
    Devices d(1, clients);
    d.net.SetDefaultLink({5, 3, 0});
    d.Start();
    d.Run(7000);
    const eng::SimTraffic h0 = d.net.traffic(kHost);
    const eng::SimTraffic p0 = d.net.traffic("127.0.0.3");
    d.Run(kIdleMs);
    const eng::SimTraffic h1 = d.net.traffic(kHost);
    const eng::SimTraffic p1 = d.net.traffic("127.0.0.3");
    const double s = kIdleMs / 1000;
    host_bytes = static_cast<double>(h1.tcp_bytes - h0.tcp_bytes) / s / clients;
    host_packets = static_cast<double>(h1.tcp_packets - h0.tcp_packets) / s / clients;
    peer_bytes = static_cast<double>(p1.tcp_bytes - p0.tcp_bytes) / s;
    peer_packets = static_cast<double>(p1.tcp_packets - p0.tcp_packets) / s;
  }
  state.counters["host_to_peer_bytes_per_s"] = host_bytes;
  state.counters["host_to_peer_packets_per_s"] = host_packets;
  state.counters["peer_to_host_bytes_per_s"] = peer_bytes;
  state.counters["peer_to_host_packets_per_s"] = peer_packets;
}
BENCHMARK(BM_IdlePeerTraffic)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
