// The packet code of the game link, without state of its own: the send
// queue, sending a queue as packets, and taking a packet apart into messages
// raised on the receiving end's namespace. The two ends (oKVL_GameServer,
// oKVL_GameClient) own every queue, time and socket; they call in here.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/buffer.h"
#include "engine/sockets.h"
#include "engine/types.h"
#include "engine/value.h"
#include "net/knet_protocol.h"

// The longest message there can be: a packet carries its header and at least
// one whole message, and a receiver drops a link whose packet is longer.
inline constexpr std::size_t KNET_MAX_MESSAGE = eng::kMaxPacket - KNET_HEADER_SIZE;

// A send queue: the packet header (the link queues; the entity queue has
// none), then whole messages back to back. It keeps where each message ends,
// so that a queue that has outgrown one packet leaves as several, cut between
// messages.
class KnetQueue {
 public:
  explicit KnetQueue(bool header = true, std::size_t size = KNET_QUEUE_SIZE);

  // One message (knet_write_message), its end marked. False, with nothing
  // written, when it is longer than KNET_MAX_MESSAGE.
  bool Write(int type, int code, const KnetValues& values = {},
             const std::optional<KnetTags>& tags = std::nullopt);
  // Marks the end of a message written into buffer() piece by piece. One
  // longer than KNET_MAX_MESSAGE is taken back out: false.
  bool EndMessage();
  // The other queue's messages behind this one's (bytes_concat).
  void Append(const KnetQueue& other);
  // Back to the header (bytes_erase).
  void Clear();

  bool empty() const { return buffer_.tell() <= start_; }
  bool has_header() const { return start_ == KNET_HEADER_SIZE; }
  std::size_t tell() const { return buffer_.tell(); }
  eng::Buffer& buffer() { return buffer_; }
  const eng::Buffer& buffer() const { return buffer_; }
  // The queue cut into packet bodies: [from, to) of whole messages, each at
  // most KNET_MAX_MESSAGE long. Bytes written without EndMessage count as one
  // message with what precedes them up to the last mark.
  std::vector<std::pair<std::size_t, std::size_t>> Packets() const;

 private:
  eng::Buffer buffer_;
  std::size_t start_;
  std::vector<std::size_t> ends_;  // ascending
};

// Sends the queue as packets and empties it back to its header, whatever the
// socket layer did: the messages of a refused packet are lost. True when it
// held a message and every packet was handed over.
bool knet_send_next(int socket, KnetQueue* queue, bool reliable = false);

// Reads and raises one message on `ns`, the receiving end's namespace
// (oKVL_GameServer on the host, oKVL_GameClient on a client). The type read
// (2 for a relay request), 6 for an acknowledgement, -1 when fewer than 2
// bytes are left.
int knet_parse_message(int socket, const eng::BufferRef& packet, std::size_t size, double timestamp,
                       const eng::TypeInfo& ns);
// Raises event id = type on the namespace with the link's parameter map.
void knet_dispatch_event(int socket, int type, int code, eng::Value values, const eng::TypeInfo& ns,
                         eng::Value buffer, std::optional<double> timestamp = std::nullopt);

// The socket number under `key` of a result or event map: none (-4) when it
// is missing or outside -4..65535.
int knet_socket_of(const eng::Value& data, const char* key);
// The socket a disconnect result is about: "socket", else "id".
int knet_lost_socket_of(const eng::Value& data);
