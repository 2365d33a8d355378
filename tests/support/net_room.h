// A host and its clients on one simulated network, for replication tests:
// joined with their owner numbers (the join answer sent by hand, as the
// session controller will), and taken into room Game by networked room
// changes, so that the host's entities reach them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/backend/net/sim_network.h"
#include "engine/world.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"

struct NetRoom {
  struct Device {
    std::string address;
    eng::World world;
    oKVL_NetManager& manager() {
      eng::World::Scope s(world);
      return *knet_init();
    }
  };

  // `setup` runs in each world before its links exist (tables of a test
  // manager, a game clock).
  explicit NetRoom(int clients, std::function<void(eng::World&)> setup = {}) {
    net.SetDefaultLink({1, 0, 0});
    auto make = [&](const std::string& addr) {
      auto d = std::make_unique<Device>();
      d->address = addr;
      d->world.set_sockets(net.Join(addr));
      d->world.SetRooms(MakeRoomList());
      d->world.StartRoom(Lobby);
      eng::World::Scope s(d->world);
      knet_init();
      if (setup) setup(d->world);
      return d;
    };
    host = make("127.0.0.2");
    {
      eng::World::Scope s(host->world);
      knet_start_server();
    }
    for (int i = 0; i < clients; ++i)
      this->clients.push_back(make("127.0.0." + std::to_string(3 + i)));
  }

  Device& client(int i) { return *clients.at(static_cast<std::size_t>(i)); }
  std::vector<eng::World*> worlds() {
    std::vector<eng::World*> w{&host->world};
    for (auto& c : clients) w.push_back(&c->world);
    return w;
  }
  // Whole frames of 1/60 s until the network clock has moved on by ms.
  void Run(double ms) {
    const auto w = worlds();
    target_ms += ms;
    while (net.now_ms() < target_ms - 1e-9) net.Step(w, 1.0 / 60.0);
  }
  template <class F>
  auto On(Device& d, F&& fn) {
    eng::World::Scope s(d.world);
    return fn();
  }
  oKVL_GameServer& server() { return *host->world.First<oKVL_GameServer>(); }
  // The host's socket of client i.
  int peer(int i) { return server().peers().at(static_cast<std::size_t>(i)); }

  // Every client connects, shakes hands and is told its owner number.
  void Join() {
    for (auto& c : clients) On(*c, [] { knet_start_client("127.0.0.2"); });
    Run(200);
    On(*host, [&] {
      for (std::size_t i = 0; i < clients.size(); ++i) {
        const int s = peer(static_cast<int>(i));
        knet_server_emit(s, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {1, static_cast<double>(s + 1)});
      }
    });
    Run(200);
  }
  // A networked room change of one device, run until its room has loaded.
  void Goto(Device& d, int room = Game) {
    On(d, [&] { knet_room_goto(room); });
    Run(200);
  }
  // The host, then every client, into room Game.
  void JoinAndEnter() {
    Join();
    Goto(*host);
    for (auto& c : clients) Goto(*c);
  }

  eng::SimNetwork net;
  double target_ms = 0;
  std::unique_ptr<Device> host;
  std::vector<std::unique_ptr<Device>> clients;
};
