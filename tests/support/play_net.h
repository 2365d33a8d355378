// Devices in room Game on one simulated network: a host and its clients, each
// a PlayWorld, the clients joined over the game link. Every device records the
// events raised on the two link namespaces, so a test sees the messages that
// arrived with their decoded values. Client i plays slot i + 1, every slot in
// the game. Unreplicated, each client gets a scoreboard of its own, standing
// in for the host's, so that its game starts; replicated, the host's reaches it.
//
// Replicated, the devices start in the lobby, the clients are told their
// owner numbers (the join answer sent by hand, as the session controller
// will), and the host and then each client go into room Game by networked
// room changes, so that the avatars travel as entities.
//
// The host's team holds every client, so that the host lets them into its
// room and its messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "engine/backend/net/sim_network.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "support/play_world.h"

struct HeardEvent {
  bool on_server = false;
  int id = 0;  // message type
  int code = 0;
  int socket = 0;
  std::vector<double> values;
};

class oHeardEvents : public eng::Instance {
  ENG_OBJECT(oHeardEvents, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameServer::StaticType(), this);
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    HeardEvent h;
    h.on_server = &ns == &oKVL_GameServer::StaticType();
    h.id = static_cast<int>(p.Get("id").AsInt());
    h.code = static_cast<int>(p.Get("code").AsInt());
    h.socket = static_cast<int>(p.Get("socket").AsInt());
    const eng::Value& v = p.Get("values");
    for (std::size_t i = 0; i < v.Size(); ++i) h.values.push_back(v.At(i).AsNumber());
    heard.push_back(h);
  }
  // The game events of that code heard so far.
  std::vector<HeardEvent> Events(int code) const {
    std::vector<HeardEvent> out;
    for (const HeardEvent& h : heard) {
      if (h.id == KNET_EVENT && h.code == code) out.push_back(h);
    }
    return out;
  }
  std::vector<HeardEvent> heard;
};
inline const bool heard_events_registered = (oHeardEvents::StaticType(), true);

struct PlayNet {
  static constexpr const char* kHost = "127.0.0.2";
  static constexpr double kFrame = 1.0 / 64;

  struct Device {
    std::unique_ptr<PlayWorld> play;
    oHeardEvents* heard = nullptr;
    std::string address;
    eng::World& world() { return play->world; }
  };

  explicit PlayNet(int clients, PlayWorld::Setup setup = {}, bool replicated = false) {
    net.SetDefaultLink({1, 0, 0});
    if (replicated) setup.StartIn(Lobby);
    host = Make(kHost, setup, 0, clients + 1);
    for (int i = 0; i < clients; ++i) {
      this->clients.push_back(Make("127.0.0." + std::to_string(3 + i), setup, i + 1, clients + 1));
    }
    Run(300);
    // The clients are the host's team, client i in slot i + 1, as the host's
    // join window would have let them in.
    if (Game_Ctrl* gc = host->world().First<Game_Ctrl>()) {
      eng::World::Scope s(host->world());
      gc->team_sockets = {TEAM_SOCKET_SELF};
      for (int peer : knet_server()->peers()) gc->team_sockets.push_back(peer);
      gc->team_sprites.assign(gc->team_sockets.size(), gc->my_sprite);
    }
    if (!replicated) return;
    {
      eng::World::Scope s(host->world());
      for (int peer : knet_server()->peers()) {
        knet_server_emit(peer, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {1, double(peer + 1)});
      }
    }
    Run(200);
    for (Device* d : all()) {
      {
        eng::World::Scope s(d->world());
        knet_room_goto(Game);
      }
      Run(200);
    }
    // The host's scoreboard reaches every client as an entity.
    Run(100);
  }

  std::vector<Device*> all() {
    std::vector<Device*> out{host.get()};
    for (auto& c : clients) out.push_back(c.get());
    return out;
  }

  Device& client(int i) { return *clients.at(static_cast<std::size_t>(i)); }
  std::vector<eng::World*> worlds() {
    std::vector<eng::World*> w{&host->world()};
    for (auto& c : clients) w.push_back(&c->world());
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

  eng::SimNetwork net;
  double target_ms = 0;
  std::unique_ptr<Device> host;
  std::vector<std::unique_ptr<Device>> clients;

 private:
  std::unique_ptr<Device> Make(const std::string& addr, PlayWorld::Setup setup, int slot,
                               int team) {
    auto d = std::make_unique<Device>();
    d->address = addr;
    auto before = setup.before;
    setup.before = [this, addr, slot, team, before](eng::World& w) {
      w.set_sockets(net.Join(addr));
      if (slot == 0) {
        knet_start_server();
      } else {
        knet_start_client(kHost);
      }
      if (Game_Ctrl* gc = w.First<Game_Ctrl>()) {
        gc->my_index = slot;
        gc->team_states.assign(static_cast<std::size_t>(team), TEAM_STATE_GAME);
        gc->team_items.assign(static_cast<std::size_t>(team), {});
      }
      if (before) before(w);
    };
    d->play = std::make_unique<PlayWorld>(setup);
    eng::World::Scope s(d->world());
    d->heard = d->world().Create<oHeardEvents>();
    if (slot > 0 && setup.start_room == Game) {
      d->world().CreateOnLayer<oScoreboard>(0, 0, "Instances");
    }
    return d;
  }
};
