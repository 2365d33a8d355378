// The game link at rest: how far a client's clock is from the host's after
// one full time-sync series, on the simulated network and on real loopback
// sockets, and what an idle peer costs on the wire.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/rooms.h"
#include "engine/backend/net/posix_sockets.h"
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

// What the clock error should stay within: 9 ms at 60 frames a second,
// plus half the asymmetry of the link, which no round trip can see.
constexpr double kTargetAbsErrP95Ms = 9;

// Arg 0: symmetric 5 ms +- 3 ms; arg 1: the same mean with 4 ms of asymmetry
// (7 ms towards the client, 3 ms towards the host). Arg 1 is the frame rate;
// 1000 runs millisecond frames to show the wire's share.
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
  state.counters["target_abs_err_p95_ms"] = kTargetAbsErrP95Ms + (asymmetric ? 4.0 / 2 : 0);
  state.counters["seeds"] = kSeeds;
}
BENCHMARK(BM_ClockErrorAfterTimeSync)
    ->Args({0, 60})
    ->Args({1, 60})
    ->Args({0, 1000})
    ->Args({1, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Runs the world as the app does, 60 frames a second of real time, each
// frame told its measured duration, from `start` until `stop` is set;
// `after` runs behind every frame.
template <class F>
void RunAt60(eng::World& world, std::chrono::steady_clock::time_point start,
             const std::atomic<bool>& stop, F&& after) {
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::microseconds(16667);
  std::this_thread::sleep_until(start);
  auto next = start;
  auto last = clock::now();
  for (long n = 0; !stop.load(); ++n) {
    const auto now = clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    world.RunFrame(n == 0 ? 1.0 / 60.0 : dt);
    after();
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

// One host and one client on real loopback sockets and real clocks, each on
// its own 60 fps loop in its own thread, the client's frames at a random
// phase to the host's. The error is the client's network time minus the
// host's clock, read at one instant 6.5 s after the client started.
double LoopbackClockError(int pair, int port, std::uint32_t seed) {
  using clock = std::chrono::steady_clock;
  const std::string host_addr = "127.0.77." + std::to_string(10 + pair);
  const std::string client_addr = "127.0.78." + std::to_string(10 + pair);
  auto make = [](const std::string& addr) {
    eng::WorldOptions o;
    o.clock = std::make_unique<eng::RealClock>();
    auto w = std::make_unique<eng::World>(std::move(o));
    w->set_sockets(std::make_unique<eng::PosixSockets>(addr));
    w->SetRooms(MakeRoomList());
    w->StartRoom(Lobby);
    return w;
  };
  auto host = make(host_addr);
  auto client = make(client_addr);
  std::mt19937 rng(seed);
  const auto phase = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 16666)(rng));
  const auto t0 = clock::now() + std::chrono::milliseconds(20);
  std::atomic<bool> stop{false};
  double error = 0;
  std::thread host_loop([&] {
    {
      eng::World::Scope s(*host);
      knet_start_server(port);
    }
    RunAt60(*host, t0, stop, [] {});
  });
  std::thread client_loop([&] {
    const auto start = t0 + std::chrono::milliseconds(100) + phase;
    {
      eng::World::Scope s(*client);
      knet_start_client(host_addr, port);
    }
    const double until = client->clock().LocalMs() + 6500;
    RunAt60(*client, start, stop, [&] {
      if (client->clock().LocalMs() < until) return;
      eng::World::Scope s(*client);
      error = knet_current_time() - host->clock().LocalMs();
      stop = true;
    });
  });
  client_loop.join();
  host_loop.join();
  for (eng::World* w : {client.get(), host.get()}) {
    eng::World::Scope s(*w);
    knet_stop_client();
    knet_stop_server();
  }
  return error;
}

void BM_ClockErrorOnLoopback(benchmark::State& state) {
  constexpr int kPairs = 40;
  constexpr int kAtOnce = 8;  // pairs running side by side, each on its own addresses
  const int port = 40000 + static_cast<int>(getpid() % 20000);
  std::vector<double> error, abs_error;
  for (auto _ : state) {
    error.assign(kPairs, 0);
    for (int first = 0; first < kPairs; first += kAtOnce) {
      std::vector<std::thread> pairs;
      for (int p = first; p < std::min(first + kAtOnce, kPairs); ++p) {
        pairs.emplace_back([&, p] {
          error[p] = LoopbackClockError(p, port, static_cast<std::uint32_t>(p + 1));
        });
      }
      for (auto& t : pairs) t.join();
    }
    abs_error.clear();
    for (double e : error) abs_error.push_back(std::fabs(e));
  }
  state.counters["err_p50_ms"] = Percentile(error, 0.5);
  state.counters["abs_err_p50_ms"] = Percentile(abs_error, 0.5);
  state.counters["abs_err_p95_ms"] = Percentile(abs_error, 0.95);
  state.counters["target_abs_err_p95_ms"] = kTargetAbsErrP95Ms;
  state.counters["pairs"] = kPairs;
}
BENCHMARK(BM_ClockErrorOnLoopback)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
