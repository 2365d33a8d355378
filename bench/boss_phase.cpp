// One boss phase with four players: a host and three clients in one process
// on the simulated network, headless and without drawing. The phase is the
// one with the most live instances at its peak among the 27 (found first by
// playing each alone); its boss is made by the host and replicated, and
// every device plays the phase from the same game times. Each iteration is
// one frame of the phase on all four devices; the counters give the host's
// and one client's simulation cost per frame, mean and p95, in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bosspatterns/boss_queues.h"
#include "core/rooms.h"
#include "engine/backend/net/sim_network.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "flow/networked_create.h"
#include "hostiles/oBoss.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"

namespace {

constexpr double kFrameMs = 20;
constexpr double kPhaseMs = 30000;  // the longest phases run about this long
constexpr double kStart = 1000;

void Prepare(eng::World& w) {
  oknet_game* g = w.Create<oknet_game>();
  g->persistent = true;
  g->ToggleTimeline(true, true);
  knet_set_sprite_resolver(w, [](std::string_view name) {
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
    return s ? s->number : -1;
  });
}

// The device's game clock at `t`, and one frame there.
void At(eng::World& w, double t) {
  eng::World::Scope scope(w);
  oknet_game* g = w.First<oknet_game>();
  g->_time_start = 1;
  g->_time_paused = true;
  g->_time_now = t;
  w.RunFrame(kFrameMs / 1000);
}

// A boss of row `row` that starts straight with phase `phase`.
oEnemy* MakeBoss(const BossQueueRow& row, int phase, bool networked) {
  const eng::TypeInfo* type = eng::TypeRegistry::Find(boss_kind(row.kind)->boss_object);
  oEnemy* boss = networked ? static_cast<oEnemy*>(CreateNetworked(row.x, row.y, "Instances", *type))
                           : static_cast<oEnemy*>(eng::World::Current().CreateOnLayer(
                                 *type, row.x, row.y, "Instances"));
  boss->SetHealth(3);
  boss->AddEnemyPattern(eng::TypeRegistry::Find(row.phases[phase].member), PATTERN_ONCE);
  return boss;
}

struct Busiest {
  int boss = 1, phase = 0;
  int peak = 0;
  std::string name;
};

// Every phase alone on one device; the one whose live instances peak highest.
Busiest FindBusiest() {
  Busiest best;
  for (int n = 1; n <= 9; ++n) {
    for (int p = 0; p < 3; ++p) {
      eng::World w;
      eng::World::Scope scope(w);
      w.SetRooms(MakeRoomList());
      w.StartRoom(Game);
      Prepare(w);
      At(w, kStart);
      MakeBoss(*boss_queue_row(n), p, false);
      int peak = 0;
      for (double t = kStart; t < kStart + kPhaseMs; t += kFrameMs) {
        At(w, t);
        peak = std::max(peak, w.Count(eng::Instance::StaticType()));
      }
      if (peak > best.peak) {
        best = {n, p, peak, std::string(boss_queue_row(n)->phases[p].member)};
      }
    }
  }
  return best;
}

struct Room {
  eng::SimNetwork net;
  std::vector<std::unique_ptr<eng::World>> worlds;  // host first
  double target_ms = 0;

  Room() {
    net.SetDefaultLink({120, 100, 0});
    for (int i = 0; i < 4; ++i) {
      auto w = std::make_unique<eng::World>();
      w->set_sockets(net.Join("127.0.0." + std::to_string(2 + i)));
      w->SetRooms(MakeRoomList());
      w->StartRoom(Lobby);
      eng::World::Scope s(*w);
      knet_init();
      Prepare(*w);
      worlds.push_back(std::move(w));
    }
    On(0, [] { knet_start_server(); });
    On(0,
       [&] { worlds[0]->Get<ObjectIdSource>().NewObjectId = [n = 0.0]() mutable { return ++n; }; });
    for (int i = 1; i < 4; ++i) On(i, [] { knet_start_client("127.0.0.2"); });
    Run(400);
    On(0, [&] {
      const auto& peers = worlds[0]->First<oKVL_GameServer>()->peers();
      for (int s : peers) {
        knet_server_emit(s, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {1, static_cast<double>(s + 1)});
      }
    });
    Run(400);
    for (int i = 0; i < 4; ++i) {
      On(i, [] { knet_room_goto(Game); });
      Run(300);
    }
  }
  template <class F>
  void On(int i, F&& fn) {
    eng::World::Scope s(*worlds[static_cast<std::size_t>(i)]);
    fn();
  }
  void Run(double ms) {
    std::vector<eng::World*> w;
    for (auto& x : worlds) w.push_back(x.get());
    target_ms += ms;
    while (net.now_ms() < target_ms - 1e-9) net.Step(w, 1.0 / 60.0);
  }
};

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double P95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(0.95 * static_cast<double>(v.size() - 1))];
}

void BM_BossPhaseFourPlayers(benchmark::State& state) {
  static const Busiest busiest = FindBusiest();
  const BossQueueRow& row = *boss_queue_row(busiest.boss);
  Room room;
  for (auto& w : room.worlds) At(*w, kStart);
  room.On(0, [&] { MakeBoss(row, busiest.phase, true); });
  room.Run(1500);  // every clock stands at the start meanwhile
  for (auto& w : room.worlds) w->FindLayer("Instances")->visible = false;

  std::vector<double> host_ms, client_ms;
  double t = kStart;
  int peak = 0;
  for (auto _ : state) {
    t += kFrameMs;
    if (t >= kStart + kPhaseMs) t = kStart + kFrameMs;  // only when asked past the phase
    for (std::size_t i = 0; i < room.worlds.size(); ++i) {
      const auto a = std::chrono::steady_clock::now();
      At(*room.worlds[i], t);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
      if (i == 0) host_ms.push_back(ms);
      if (i == 1) client_ms.push_back(ms);
    }
    peak = std::max(peak, room.worlds[0]->Count(eng::Instance::StaticType()));
  }
  state.SetLabel(busiest.name + " (Boss" + std::to_string(busiest.boss) + ")");
  state.counters["peak_alone"] = busiest.peak;
  state.counters["peak_host"] = peak;
  state.counters["host_mean_ms"] = Mean(host_ms);
  state.counters["host_p95_ms"] = P95(host_ms);
  state.counters["client_mean_ms"] = Mean(client_ms);
  state.counters["client_p95_ms"] = P95(client_ms);
}
// One iteration per frame of the phase.
BENCHMARK(BM_BossPhaseFourPlayers)->Iterations(static_cast<int>(kPhaseMs / kFrameMs) - 1);

}  // namespace
