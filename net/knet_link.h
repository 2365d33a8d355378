// Emit, send and receive of the game link, shared by the host and client
// ends. Senders emit at any time; the send pass (post-draw of the net
// manager) sends each queue as one packet at most every 100 ms, or pings an
// idle link; arrivals are parsed whole inside the asynchronous networking
// event, each message raised on the receiving link's namespace at once.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/buffer.h"
#include "engine/types.h"
#include "engine/value.h"
#include "net/knet_protocol.h"

class oKVL_NetManager;

// Host: one message to a peer (socket >= 0), or to every peer of the emit
// channel but -socket (socket < 0; KNET_ALL_PEERS_BUT_0 leaves out peer 0).
// Unlisted peers, and a device without a host link, get nothing.
void knet_server_emit(int socket, int type, int code, const KnetValues& values = {},
                      const std::optional<KnetTags>& tags = std::nullopt);
// The socket to pass to knet_server_emit for every peer but `sender`, as a
// relay needs: -sender, except for peer 0. A sender that is no socket
// leaves out nobody.
int knet_all_peers_but(int sender);
// Sets the channel of the next broadcast when one is given; returns the
// channel after the call, 0 without a host link.
int knet_server_emit_channel(std::optional<int> channel = std::nullopt);
// Client: one message to the host, queued whether or not the link is up.
void knet_client_emit(int type, int code, const KnetValues& values = {},
                      const std::optional<KnetTags>& tags = std::nullopt);

// Sends the queue as one packet and empties it back to its header. True only
// when it held a message and the socket layer took it.
bool knet_send_next(int socket, eng::Buffer* queue, bool reliable = false);
// Once per frame from the net manager's post-draw.
void knet_send_pass(oKVL_NetManager& manager);

// One arrival from a link's socket: a ping (under 6 bytes) or a packet,
// parsed to its end.
void knet_receive(int socket, const eng::BufferRef& packet, std::size_t size, bool is_host);
// The same for a data result of the socket layer ("buffer", "size").
void knet_receive_arrival(int socket, const eng::Value& data, bool is_host);
// The socket number under `key` of a result or event map: -4 (none) when it
// is missing or outside -4..65535.
int knet_socket_of(const eng::Value& data, const char* key);
// Reads and raises one message. The type read (2 for a relay request), 6 for
// an acknowledgement, -1 when fewer than 2 bytes are left.
int knet_parse_message(int socket, const eng::BufferRef& packet, std::size_t size, double timestamp,
                       bool is_host);
// Raises event id = type on the namespace with the link's parameter map.
void knet_dispatch_event(int socket, int type, int code, eng::Value values, const eng::TypeInfo& ns,
                         eng::Value buffer, std::optional<double> timestamp = std::nullopt);
