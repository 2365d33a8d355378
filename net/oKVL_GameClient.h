// Client end of the game link: one TCP socket to the host, its connection
// record (send queue, last-heard and last-sent times), a short handshake, the
// 2000 ms host time-out, the room gate for entity messages, and the time
// synchronisation that gives this device the host's clock. Every message
// received is raised on this type's namespace. Its state is its own: others
// read it, and change it only through the operations below.
#pragma once

#include <optional>
#include <string>

#include "core/helper_fn.h"
#include "net/knet_protocol.h"
#include "net/knet_time_sync.h"
#include "net/oKVL_GameLink.h"

class oKVL_GameClient : public oKVL_GameLink {
  ENG_OBJECT(oKVL_GameClient, oKVL_GameLink)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnRoomStart() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // Aims the link at the host and starts a connection attempt.
  void Connect(const std::string& ip, int port);
  // One message to the host, queued whether or not the link is up.
  void Emit(int type, int code, const KnetValues& values = {},
            const std::optional<KnetTags>& tags = std::nullopt);
  void SendPass(const KnetQueue& entities, double now) override;
  bool IsClientEnd() const override { return true; }
  const eng::TypeInfo& Namespace() const override { return StaticType(); }
  // While connected, the host counts as heard 45 s ahead.
  void BusyHost();

  int socket() const { return game_socket; }
  bool connected() const { return game_connected; }
  const std::string& host_ip() const { return game_host_ip; }
  int host_port() const { return game_host_port; }
  // The socket whose entity messages count as coming from the current room.
  int room_socket() const { return room_entities_socket; }
  bool room_entities_arrived() const { return room_entities_received; }
  // Leaving a room: no entity message counts as the room's until the next.
  void ClearRoomGate() {
    room_entities_socket = KVL_NONE;
    room_entities_received = false;
  }
  const KnetTimeSync& time_sync() const { return _time_sync; }
  const KnetQueue& queue() const { return _host.queue; }
  std::optional<double> LastHeard() const { return _host.heard; }

 protected:
  void Acknowledge(int socket, double packet_timestamp) override;

 private:
  void PublishEstimate();

  std::string game_host_ip;
  int game_host_port = KNET_GAME_PORT;
  int game_socket = KVL_NONE;
  bool game_connected = false;
  // The host: its queue (data_buffer), last-heard time (game_host_timestamp),
  // last send (ping_timestamp) and, between the connection and the host's
  // answer, the handshake's start.
  Connection _host;
  int room_entities_socket = KVL_NONE;
  bool room_entities_received = false;
  KnetTimeSync _time_sync;
};

// Finds the client link (or makes one), aims it at the host and connects.
oKVL_GameClient* knet_start_client(const std::string& ip, int port = KNET_GAME_PORT);
void knet_stop_client();
// The live client link, or null.
oKVL_GameClient* knet_client();
bool knet_is_client();
void knet_client_busy_host();
// Client emit (the client link's Emit); on a device without a client link
// nothing is written. Either way the net manager exists afterwards.
void knet_client_emit(int type, int code, const KnetValues& values = {},
                      const std::optional<KnetTags>& tags = std::nullopt);
