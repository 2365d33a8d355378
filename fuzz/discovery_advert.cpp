// Arbitrary datagrams on the discovery port: the discoverer takes or drops
// each one without reading past it.
#include <cstddef>
#include <cstdint>

#include "engine/world.h"
#include "net/oKVL_PeerDiscoverer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::World world;
  eng::World::Scope scope(world);
  oKVL_PeerDiscoverer* d = world.Create<oKVL_PeerDiscoverer>();
  d->discovery_socket = 0;  // no real socket: the datagram is handed in directly
  // The first byte picks the sender, so that own-id and same-address paths run.
  const std::string ip = size > 0 && data[0] & 1 ? "127.0.0.1" : "127.0.0.9";
  const std::size_t skip = size > 0 ? 1 : 0;
  for (int round = 0; round < 2; ++round) {
    eng::Value v = eng::Value::NewMap(
        {{"type", eng::kNetTypeData},
         {"id", 0},
         {"ip", ip},
         {"port", 58085},
         {"buffer",
          std::make_shared<eng::Buffer>(eng::Buffer::FromBytes(data + skip, size - skip))},
         {"size", static_cast<double>(size - skip)}});
    d->OnAsync(eng::AsyncKind::kNetworking, v);
    world.RunFrame(7.0);
  }
  return 0;
}
