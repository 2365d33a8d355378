// Arbitrary packets from a peer, taken by the host link and by a client
// link: every message is read within the packet or not at all.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/world.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"

namespace {

eng::Value Arrival(int socket, const std::uint8_t* data, std::size_t size, double claimed) {
  return eng::Value::NewMap(
      {{"type", eng::kNetTypeData},
       {"id", socket},
       {"buffer", std::make_shared<eng::Buffer>(eng::Buffer::FromBytes(data, size))},
       {"size", claimed}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte makes the claimed size disagree with the buffer now and then.
  const double claimed = size > 0 && data[0] & 1 ? static_cast<double>(size) + 7 : size;
  {
    eng::World world;
    eng::World::Scope scope(world);
    oKVL_GameServer* server = knet_start_server();
    server->peer_list = {3};
    server->OnAsync(eng::AsyncKind::kNetworking, Arrival(3, data, size, claimed));
    world.RunFrame(0.2);
  }
  {
    eng::World world;
    eng::World::Scope scope(world);
    oKVL_GameClient* client = knet_start_client("127.0.0.2");
    client->game_socket = 1;
    client->OnAsync(eng::AsyncKind::kNetworking, Arrival(1, data, size, claimed));
    client->game_socket = -4;
    world.RunFrame(0.2);
  }
  return 0;
}
