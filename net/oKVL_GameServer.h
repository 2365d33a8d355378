// Host end of the game link: a TCP listener for up to 32 peers, one send
// queue and one last-heard time per peer, the 2000 ms silence limit, the
// framework codes that belong to the link, and the emit channels. Every
// message received is raised on this type's namespace.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/buffer.h"
#include "engine/instance.h"
#include "net/knet_protocol.h"

class oKVL_GameServer : public eng::Instance {
  ENG_OBJECT(oKVL_GameServer, eng::Instance)
 public:
  // A peer that has sent nothing is never timed out by the silence limit; one
  // that has not completed the handshake in this time is closed, so silent
  // connections cannot fill the listener.
  static constexpr double kHandshakeLimitMs = 10000;
  static constexpr double kSilenceLimitMs = 2000;
  static constexpr double kBusyMs = 45000;

  void OnCreate() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnAlarm(int index) override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // Closes the listener (dropping every peer) and opens it again on game_port.
  void Listen();
  void RemovePeer(int socket);
  bool IsListedPeer(int socket) const;
  void Subscribe(int socket, int channel);
  void Unsubscribe(int socket, int channel);  // KNET_ALL_PEERS: every socket
  void SetPeerBusy(int socket, double ms);
  // The peer's queue, made on first use.
  eng::Buffer& QueueOf(int socket);

  int game_port = KNET_GAME_PORT;
  int game_peer_max = 32;
  int game_server = -4;
  std::vector<int> peer_list;
  std::map<int, double> peer_timestamp;
  std::map<int, eng::Buffer> map_data_buffer;
  std::map<int, double> ping_timestamps;
  double ping_interval = 333;
  eng::Buffer ping_buffer;
  int _emit_channel = KNET_CHANNEL_ALL;
  std::map<int, std::vector<int>> _emit_channels;
  bool destroyed = false;
  // Accept time of each peer that has not sent KNET_STATUS_CONNECTED yet.
  std::map<int, double> _handshake_pending;

 private:
  void Destruct();
  void DropAllPeers();
};

// Finds the host link, or makes one (listening on 52020); with a port, listens
// again on it, which drops every peer.
oKVL_GameServer* knet_start_server(std::optional<int> port = std::nullopt);
void knet_stop_server();
// The live host link, or null.
oKVL_GameServer* knet_server();
bool knet_is_listed_peer(int socket);
void knet_server_subscribe(int socket, int channel);
void knet_server_unsubscribe(int socket, int channel);
void knet_server_remove_peer(int socket);
// A listed peer, or every one for KNET_ALL_PEERS, counts as heard 45 s ahead.
void knet_server_busy_peer(int socket);
void knet_server_set_peer_busy(int socket, double ms);
