// Arbitrary packets from a peer, taken by the host link and by a client
// link: every message is read within the packet or not at all.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/world.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"

namespace {

// Grants every listener and connection and takes every send, so that the
// links answer what they read.
class OpenSockets : public eng::Sockets {
 public:
  static constexpr eng::SocketId kListener = 900;
  static constexpr eng::SocketId kPeer = 3;
  eng::SocketId TcpListen(std::uint16_t, int) override { return kListener; }
  eng::SocketId TcpConnect(const std::string&, std::uint16_t) override { return kPeer; }
  bool Send(eng::SocketId, const eng::Buffer&, std::size_t) override { return true; }
};

eng::Value Arrival(const std::uint8_t* data, std::size_t size, double claimed) {
  return eng::Value::NewMap(
      {{"type", eng::kNetTypeData},
       {"id", OpenSockets::kPeer},
       {"buffer", std::make_shared<eng::Buffer>(eng::Buffer::FromBytes(data, size))},
       {"size", claimed}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte makes the claimed size disagree with the buffer now and then.
  const double claimed = size > 0 && data[0] & 1 ? static_cast<double>(size) + 7 : size;
  {
    eng::World world;
    world.set_sockets(std::make_unique<OpenSockets>());
    eng::World::Scope scope(world);
    knet_start_server();
    world.PostAsync(eng::AsyncKind::kNetworking,
                    eng::Value::NewMap({{"type", eng::kNetTypeConnect},
                                        {"id", OpenSockets::kListener},
                                        {"socket", OpenSockets::kPeer}}));
    world.PostAsync(eng::AsyncKind::kNetworking, Arrival(data, size, claimed));
    world.RunFrame(0.2);
  }
  {
    eng::World world;
    world.set_sockets(std::make_unique<OpenSockets>());
    eng::World::Scope scope(world);
    knet_start_client("127.0.0.2");
    world.PostAsync(eng::AsyncKind::kNetworking,
                    eng::Value::NewMap({{"type", eng::kNetTypeConnectResult},
                                        {"id", OpenSockets::kPeer},
                                        {"succeeded", true}}));
    world.PostAsync(eng::AsyncKind::kNetworking, Arrival(data, size, claimed));
    world.RunFrame(0.2);
  }
  return 0;
}
