// Devices for link tests: worlds on one simulated network, each with a
// recorder of every event raised on the two link namespaces; and a lone
// device whose socket results the test posts by hand.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/backend/net/sim_network.h"
#include "engine/world.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"

namespace linktest {

struct Heard {
  bool on_server = false;  // which namespace
  int id = 0;
  int code = 0;
  int socket = 0;
  std::vector<double> values;
  double timestamp = 0;
  double at_ms = 0;  // the local clock when it was raised
};

class oLinkRecorder : public eng::Instance {
  ENG_OBJECT(oLinkRecorder, eng::Instance)
 public:
  void OnCreate() override {
    persistent = true;
    kvle_addEventListener(oKVL_GameServer::StaticType(), this);
    kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    Heard h;
    h.on_server = &ns == &oKVL_GameServer::StaticType();
    h.id = static_cast<int>(p.Get("id").AsInt());
    h.code = static_cast<int>(p.Get("code").AsInt());
    h.socket = static_cast<int>(p.Get("socket").AsInt());
    const eng::Value& v = p.Get("values");
    for (std::size_t i = 0; i < v.Size(); ++i) h.values.push_back(v.At(i).AsNumber());
    h.timestamp = p.Get("timestamp").AsNumber();
    h.at_ms = world().clock().LocalMs();
    heard.push_back(h);
  }
  // Events of (type, code) heard so far.
  std::vector<Heard> Of(int id, int code) const {
    std::vector<Heard> out;
    for (const Heard& h : heard) {
      if (h.id == id && h.code == code) out.push_back(h);
    }
    return out;
  }
  std::vector<Heard> heard;
};

// Frames of 1/64 s keep the half-second time-request timer exact.
inline constexpr double kFrame = 1.0 / 64.0;
inline constexpr const char* kHostAddr = "127.0.0.2";

struct Device {
  Device(eng::SimNetwork& net, const std::string& addr) : address(addr) {
    world.set_sockets(net.Join(addr));
    world.SetRooms(MakeRoomList());
    world.StartRoom(Lobby);
    eng::World::Scope s(world);
    recorder = world.Create<oLinkRecorder>();
  }
  std::string address;
  eng::World world;
  oLinkRecorder* recorder = nullptr;
};

struct Net {
  explicit Net(int clients, eng::SimLink link = {1, 0, 0}, std::uint64_t seed = 1) : net(seed) {
    net.SetDefaultLink(link);
    host = std::make_unique<Device>(net, kHostAddr);
    {
      eng::World::Scope s(host->world);
      knet_start_server();
    }
    for (int i = 0; i < clients; ++i) {
      clients_.push_back(std::make_unique<Device>(net, "127.0.0." + std::to_string(3 + i)));
    }
  }
  Device& client(int i) { return *clients_[i]; }
  std::vector<eng::World*> worlds() {
    std::vector<eng::World*> w{&host->world};
    for (auto& c : clients_) w.push_back(&c->world);
    return w;
  }
  // Runs whole frames until the network clock has moved on by ms in all
  // (counted from the first call, so short runs do not add up rounding).
  void Run(double ms) {
    const auto w = worlds();
    target_ms_ += ms;
    while (net.now_ms() < target_ms_ - 1e-9) net.Step(w, kFrame);
  }
  // Every client joins the host and completes the handshake.
  void JoinAll() {
    for (auto& c : clients_) {
      eng::World::Scope s(c->world);
      knet_start_client(kHostAddr);
    }
    Run(200);
  }
  template <class F>
  void On(Device& d, F&& fn) {
    eng::World::Scope s(d.world);
    fn();
  }
  oKVL_GameServer* server() { return host->world.First<oKVL_GameServer>(); }
  oKVL_GameClient* link(int i) { return clients_[i]->world.First<oKVL_GameClient>(); }
  // The host's socket for client i (order of connection).
  int peer(int i) { return server()->peers().at(i); }

  eng::SimNetwork net;
  double target_ms_ = 0;
  std::unique_ptr<Device> host;
  std::vector<std::unique_ptr<Device>> clients_;
};

// A packet: the 6-byte header, then the messages as bytes.
inline eng::BufferRef Packet(const std::vector<int>& body, std::uint32_t ts = 0, int ack = 0) {
  auto b = std::make_shared<eng::Buffer>();
  b->WriteU32(ts);
  b->WriteU16(static_cast<std::uint16_t>(ack));
  for (int v : body) b->WriteU8(static_cast<std::uint8_t>(v));
  b->Seek(0);
  return b;
}

// A socket layer that grants whatever it is asked: the listener and the
// client's connection get fixed numbers, and sends are kept (or refused).
// Nothing arrives unless the test posts it.
class ScriptedSockets : public eng::Sockets {
 public:
  static constexpr eng::SocketId kListener = 900;
  static constexpr eng::SocketId kToHost = 7;

  eng::SocketId TcpListen(std::uint16_t, int) override { return kListener; }
  eng::SocketId TcpConnect(const std::string&, std::uint16_t) override { return kToHost; }
  bool Send(eng::SocketId socket, const eng::Buffer& data, std::size_t size) override {
    if (refuse_sends) return false;
    sent.emplace_back(socket, size);
    return true;
  }
  bool refuse_sends = false;
  std::vector<std::pair<eng::SocketId, std::size_t>> sent;  // socket, bytes
};

// One device on ScriptedSockets, its clock moved by hand (from 1000 ms on).
// Post* queue a result as the socket layer would; Deliver runs a frame of 0 s.
struct LoneDevice {
  LoneDevice() : scope(world) {
    auto s = std::make_unique<ScriptedSockets>();
    sockets = s.get();
    world.set_sockets(std::move(s));
    recorder = world.Create<oLinkRecorder>();
    // Up for a second already, so that the first send pass goes at once.
    clock().AdvanceMs(1000);
  }
  eng::ManualClock& clock() { return static_cast<eng::ManualClock&>(world.clock()); }
  void Post(eng::Value result) { world.PostAsync(eng::AsyncKind::kNetworking, std::move(result)); }
  void PostAccept(int socket) {
    Post(eng::Value::NewMap(
        {{"type", eng::kNetTypeConnect}, {"id", ScriptedSockets::kListener}, {"socket", socket}}));
  }
  void PostData(int socket, const eng::BufferRef& packet) {
    Post(eng::Value::NewMap({{"type", eng::kNetTypeData},
                             {"id", socket},
                             {"buffer", eng::Value(packet)},
                             {"size", static_cast<double>(packet->size())}}));
  }
  void PostConnectResult(bool succeeded) {
    Post(eng::Value::NewMap({{"type", eng::kNetTypeConnectResult},
                             {"id", ScriptedSockets::kToHost},
                             {"succeeded", succeeded}}));
  }
  void Deliver() { world.RunFrame(0); }
  // A host link with a peer that has finished its handshake, heard now.
  oKVL_GameServer* HostWithPeer(int socket) {
    oKVL_GameServer* server = knet_start_server();
    PostAccept(socket);
    PostData(socket, Packet({KNET_STATUS, KNET_STATUS_CONNECTED}));
    Deliver();
    return server;
  }
  // A client link whose connection is made and answered, heard now.
  oKVL_GameClient* ConnectedClient() {
    oKVL_GameClient* client = knet_start_client(kHostAddr);
    PostConnectResult(true);
    PostData(ScriptedSockets::kToHost, Packet({KNET_STATUS, KNET_STATUS_CONNECTED}));
    Deliver();
    return client;
  }

  eng::World world;
  eng::World::Scope scope;
  ScriptedSockets* sockets = nullptr;
  oLinkRecorder* recorder = nullptr;
};

}  // namespace linktest
