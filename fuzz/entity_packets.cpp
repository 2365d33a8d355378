// Arbitrary entity messages from a peer: one packet to a host whose peer is in
// its room, and to a client whose room has loaded. Each world then runs a few
// frames with whatever was made. Nothing may be read past the packet, and a
// client may make on the host only what it owns.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/rooms.h"
#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oknet_game.h"

namespace {

class OpenSockets : public eng::Sockets {
 public:
  static constexpr eng::SocketId kListener = 900;
  static constexpr eng::SocketId kPeer = 3;
  eng::SocketId TcpListen(std::uint16_t, int) override { return kListener; }
  eng::SocketId TcpConnect(const std::string&, std::uint16_t) override { return kPeer; }
  bool Send(eng::SocketId, const eng::Buffer&, std::size_t) override { return true; }
};

void Post(eng::World& w, eng::Value v) {
  w.PostAsync(eng::AsyncKind::kNetworking, std::move(v));
}

void PostPacket(eng::World& w, const std::uint8_t* data, std::size_t size) {
  auto b = std::make_shared<eng::Buffer>();
  b->WriteU32(0);
  b->WriteU16(0);
  b->WriteBytes(data, size);
  const double n = static_cast<double>(b->size());
  Post(w, eng::Value::NewMap({{"type", eng::kNetTypeData},
                              {"id", OpenSockets::kPeer},
                              {"buffer", eng::Value(b)},
                              {"size", n}}));
}

eng::BufferRef Framework(int type, int code) {
  auto b = std::make_shared<eng::Buffer>();
  b->WriteU32(0);
  b->WriteU16(0);
  b->WriteU8(static_cast<std::uint8_t>(type));
  b->WriteU8(static_cast<std::uint8_t>(code));
  return b;
}

void PostFramework(eng::World& w, int type, int code) {
  eng::BufferRef b = Framework(type, code);
  Post(w, eng::Value::NewMap({{"type", eng::kNetTypeData},
                              {"id", OpenSockets::kPeer},
                              {"buffer", eng::Value(b)},
                              {"size", static_cast<double>(b->size())}}));
}

// A device with rooms, a running game clock, and the avatar's slot taken by
// the default entity so that the host's own-avatar rule is reached too.
void Prepare(eng::World& w) {
  w.set_sockets(std::make_unique<OpenSockets>());
  w.SetRooms(MakeRoomList());
  w.StartRoom(Lobby);
  eng::World::Scope scope(w);
  knet_init()->entity_array[KNET_AVATAR_ENTITY] = "oknet_entity";
  w.Create<oknet_game>()->ToggleTimeline(true, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    eng::World w;
    Prepare(w);
    eng::World::Scope scope(w);
    knet_start_server();
    Post(w, eng::Value::NewMap({{"type", eng::kNetTypeConnect},
                                {"id", OpenSockets::kListener},
                                {"socket", OpenSockets::kPeer}}));
    PostFramework(w, KNET_STATUS, KNET_STATUS_CONNECTED);
    PostFramework(w, KNET_EVENT, KNET_EVENT_ROOM_ENTERED);
    w.RunFrame(0.1);
    PostPacket(w, data, size);
    for (int i = 0; i < 3; ++i) w.RunFrame(0.1);
  }
  {
    eng::World w;
    Prepare(w);
    eng::World::Scope scope(w);
    knet_start_client("127.0.0.2");
    Post(w, eng::Value::NewMap({{"type", eng::kNetTypeConnectResult},
                                {"id", OpenSockets::kPeer},
                                {"succeeded", true}}));
    PostFramework(w, KNET_STATUS, KNET_STATUS_CONNECTED);
    knet_room_goto(Game);
    w.RunFrame(0.1);
    w.RunFrame(0.1);
    PostPacket(w, data, size);
    for (int i = 0; i < 3; ++i) w.RunFrame(0.1);
  }
  return 0;
}
