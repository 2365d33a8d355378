// Host end of the game link: a TCP listener for up to 32 peers, one
// connection record per peer (send queue, last-heard and last-sent times),
// the 2000 ms silence limit, the framework codes that belong to the link, and
// the emit channels. Every message received is raised on this type's
// namespace. Its state is its own: others read it, and change it only
// through the operations below.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameLink.h"

class oKVL_GameServer : public oKVL_GameLink {
  ENG_OBJECT(oKVL_GameServer, oKVL_GameLink)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnAlarm(int index) override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // One message to a peer (socket >= 0), or to every peer of the emit
  // channel but -socket (socket < 0). Unlisted peers get nothing. The channel
  // is back to KNET_CHANNEL_ALL afterwards.
  void Emit(int socket, int type, int code, const KnetValues& values = {},
            const std::optional<KnetTags>& tags = std::nullopt);
  // Sets the channel of the next broadcast when one is given; the channel after the call.
  int EmitChannel(std::optional<int> channel);
  void SendPass(const KnetQueue& entities, double now) override;
  const eng::TypeInfo& Namespace() const override { return StaticType(); }

  // Closes the listener (dropping every peer) and opens it again, on `port`
  // when one is given.
  void Listen(std::optional<int> port = std::nullopt);
  void RemovePeer(int socket);
  void Subscribe(int socket, int channel);
  void Unsubscribe(int socket, int channel);  // KNET_ALL_PEERS: every socket
  void SetPeerBusy(int socket, double ms);
  // Every listed peer for KNET_ALL_PEERS.
  void BusyPeer(int socket);

  bool IsListedPeer(int socket) const;
  bool IsListening() const { return game_server >= 0; }
  int port() const { return game_port; }
  // The connected peers, in order of connection.
  const std::vector<int>& peers() const { return peer_list; }
  // When a listed peer was last heard from (or marked busy up to); none
  // before its first arrival.
  std::optional<double> LastHeard(int socket) const;
  // When the last packet or ping went to a listed peer; none before the first.
  std::optional<double> LastSent(int socket) const;
  // A listed peer whose KNET_STATUS_CONNECTED has come.
  bool HasShakenHands(int socket) const;
  // A channel's members in subscription order; null for a channel that does not exist.
  const std::vector<int>* Channel(int channel) const override;
  // A listed peer's send queue; null for any other socket.
  KnetQueue* QueueOf(int socket) override;

 protected:
  void Acknowledge(int socket, double packet_timestamp) override;

 private:
  void DropAllPeers();
  // Every place taken: the connection longest without its handshake is
  // closed; false when every peer has shaken hands.
  bool MakeRoom();
  Connection* Find(int socket);
  const Connection* Find(int socket) const;

  int game_port = KNET_GAME_PORT;
  int game_peer_max = 32;  // 0 once the link is being torn down
  int game_server = KVL_NONE;
  std::vector<int> peer_list;
  // Per listed peer: its queue (map_data_buffer), last-heard time
  // (peer_timestamp) and last send (ping_timestamps).
  std::map<int, Connection> _peers;
  int _emit_channel = KNET_CHANNEL_ALL;
  std::map<int, std::vector<int>> _emit_channels;
};

// Finds the host link, or makes one (listening on 52020); with a port, listens
// again on it, which drops every peer.
oKVL_GameServer* knet_start_server(std::optional<int> port = std::nullopt);
void knet_stop_server();
// The live host link, or null.
oKVL_GameServer* knet_server();
bool knet_is_host();
bool knet_is_listed_peer(int socket);
void knet_server_subscribe(int socket, int channel);
void knet_server_unsubscribe(int socket, int channel);
void knet_server_remove_peer(int socket);
// A listed peer, or every one for KNET_ALL_PEERS, counts as heard 45 s ahead.
void knet_server_busy_peer(int socket);
void knet_server_set_peer_busy(int socket, double ms);

// Host emit (the host link's Emit); on a device without a host link nothing
// is written. Either way the net manager exists afterwards.
// KNET_ALL_PEERS_BUT_0 as the socket leaves out peer 0.
void knet_server_emit(int socket, int type, int code, const KnetValues& values = {},
                      const std::optional<KnetTags>& tags = std::nullopt);
// A broadcast (KNET_ALL_PEERS, or every peer but -socket) to the team's
// peers alone: KNET_CHANNEL_TEAM for this one emit.
void knet_server_emit_team(int socket, int type, int code, const KnetValues& values = {});
// The socket to pass to knet_server_emit for every peer but `sender`, as a
// relay needs: -sender, except for peer 0. A sender that is no socket
// leaves out nobody.
int knet_all_peers_but(int sender);
// The host link's EmitChannel; 0 without a host link.
int knet_server_emit_channel(std::optional<int> channel = std::nullopt);
