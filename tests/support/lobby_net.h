// Devices in the lobby on one simulated network, each a PlayWorld with its
// session controller advertising and listening as at start-up. Device 0 is
// at 127.0.0.2, device i at 127.0.0.(2 + i). Joining runs the real protocol:
// the joiner's JoinServer, the host's join window answered by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/rooms.h"
#include "engine/backend/net/sim_network.h"
#include "flow/Game_Ctrl.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "services/data_ctrl_links.h"
#include "support/play_net.h"
#include "support/play_world.h"

struct LobbyNet {
  static constexpr double kFrame = 1.0 / 60;

  struct Device {
    std::unique_ptr<PlayWorld> play;
    oHeardEvents* heard = nullptr;
    std::string address;
    eng::World& world() { return play->world; }
    Game_Ctrl& gc() { return *play->gc; }
    UI_Ctrl& ui() { return *play->ui; }
  };

  explicit LobbyNet(int devices, std::uint64_t seed = 1) : net(seed) {
    net.SetDefaultLink({1, 0, 0});
    for (int i = 0; i < devices; ++i) {
      auto d = std::make_unique<Device>();
      d->address = "127.0.0." + std::to_string(2 + i);
      PlayWorld::Setup setup;
      setup.StartIn(Lobby).Before([this, addr = d->address](eng::World& w) {
        w.set_sockets(net.Join(addr));
        // A saved record of its own, as the app makes one.
        InstallDataCtrlLinks(w);
        w.Create<Data_Ctrl>();
        // Back to what the creation starts, now on this network.
        w.First<Game_Ctrl>()->LeaveServer();
        w.First<Game_Ctrl>()->host_status = HOST_STATUS_IDLE;
      });
      d->play = std::make_unique<PlayWorld>(setup);
      eng::World::Scope s(d->world());
      d->heard = d->world().Create<oHeardEvents>();
      this->devices.push_back(std::move(d));
    }
    Run(100);
  }

  Device& dev(int i) { return *devices.at(static_cast<std::size_t>(i)); }
  Device& host() { return dev(0); }
  std::vector<eng::World*> worlds() {
    std::vector<eng::World*> w;
    for (auto& d : devices) w.push_back(&d->world());
    return w;
  }
  // Whole frames until the network clock has moved on by ms.
  void Run(double ms) {
    const auto w = worlds();
    target_ms += ms;
    while (net.now_ms() < target_ms - 1e-9) net.Step(w, kFrame);
  }
  template <class F>
  auto On(Device& d, F&& fn) {
    eng::World::Scope s(d.world());
    return fn();
  }
  // Device i asks device `to` to join; the request waits in the host's window.
  void AskToJoin(int i, int to = 0) {
    const std::string addr = dev(to).address;
    On(dev(i), [&] { dev(i).gc().JoinServer(addr); });
    Run(400);
  }
  void Answer(bool accept, int host_index = 0) {
    Device& h = dev(host_index);
    On(h, [&] { h.ui().AnswerJoinRequest(accept); });
    Run(400);
  }
  // Devices 1..n-1 join device 0, each accepted.
  void FormTeam() {
    for (int i = 1; i < static_cast<int>(devices.size()); ++i) {
      AskToJoin(i);
      Answer(true);
    }
  }
  // The host's start action, then time for every device to reach its game.
  void StartFromHost() {
    On(host(), [&] { host().gc().StartGameAction(); });
    Run(3000);
  }

  eng::SimNetwork net;
  double target_ms = 0;
  std::vector<std::unique_ptr<Device>> devices;
};
