#include "net/knet_link.h"

#include <algorithm>
#include <string>

#include "core/helper_fn.h"
#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_time.h"

KnetQueue::KnetQueue(bool header, std::size_t size)
    : buffer_(header ? knet_buffer_create(size) : eng::Buffer(size, eng::Buffer::Kind::kGrow)),
      start_(header ? KNET_HEADER_SIZE : 0) {}

bool KnetQueue::Write(int type, int code, const KnetValues& values,
                      const std::optional<KnetTags>& tags) {
  knet_write_message(buffer_, type, code, values, tags);
  return EndMessage();
}

bool KnetQueue::EndMessage() {
  const std::size_t from = ends_.empty() ? start_ : ends_.back();
  const std::size_t to = buffer_.tell();
  if (to <= from) return true;
  if (to - from > KNET_MAX_MESSAGE) {
    // No packet could carry it, and a receiver would drop the link over one
    // that tried: it never leaves.
    bytes_erase(buffer_, from);
    if (eng::World* w = eng::World::CurrentOrNull()) {
      w->log().Write("### knet message of " + std::to_string(to - from) +
                     " bytes does not fit in a packet; dropped");
    }
    return false;
  }
  ends_.push_back(to);
  return true;
}

void KnetQueue::Append(const KnetQueue& other) {
  EndMessage();
  const std::size_t shift = buffer_.tell() - other.start_;
  bytes_concat(other.buffer_, buffer_);
  for (std::size_t e : other.ends_) ends_.push_back(e + shift);
  // Bytes of the other queue behind its last mark are whole messages too.
  EndMessage();
}

void KnetQueue::Clear() {
  bytes_erase(buffer_, start_);
  ends_.clear();
}

std::vector<std::pair<std::size_t, std::size_t>> KnetQueue::Packets() const {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  std::size_t from = start_, fits = start_;
  auto cut_at = [&](std::size_t end) {
    if (end - from > KNET_MAX_MESSAGE && fits > from) {
      out.emplace_back(from, fits);
      from = fits;
    }
    if (end - from > KNET_MAX_MESSAGE) {
      from = fits = end;  // written without marks and too long: it cannot go
    } else {
      fits = end;
    }
  };
  for (std::size_t e : ends_) cut_at(e);
  if (buffer_.tell() > fits) cut_at(buffer_.tell());
  if (fits > from) out.emplace_back(from, fits);
  return out;
}

namespace {

// Header at the front of `packet`, which holds one packet of `size` bytes.
void WriteHeader(eng::Buffer& packet, std::size_t size, double now, bool reliable) {
  const std::size_t end = packet.tell();
  packet.Seek(0);
  packet.WriteU32(static_cast<std::uint32_t>(static_cast<std::int64_t>(now)));
  packet.WriteU16(reliable && size != KNET_ACK_PACKET_SIZE ? 1 : 0);
  packet.Seek(end);
}

}  // namespace

bool knet_send_next(int socket, KnetQueue* queue, bool reliable) {
  if (socket < 0 || !queue || !queue->has_header() || queue->empty()) return false;
  eng::Sockets& sockets = eng::World::Current().sockets();
  const double now = knet_current_time();
  eng::Buffer& bytes = queue->buffer();
  const auto packets = queue->Packets();
  bool sent = !packets.empty();
  for (auto [from, to] : packets) {
    if (!sent) break;  // the link is lost: what is left goes nowhere
    const std::size_t n = KNET_HEADER_SIZE + (to - from);
    if (from == KNET_HEADER_SIZE) {
      // The first packet leaves from the queue itself, behind its own header.
      WriteHeader(bytes, n, now, reliable);
      sent = sockets.Send(socket, bytes, n);
      continue;
    }
    eng::Buffer packet(n);
    packet.Seek(KNET_HEADER_SIZE);
    packet.CopyFrom(bytes, from, to - from);
    WriteHeader(packet, n, now, reliable);
    sent = sockets.Send(socket, packet, n);
  }
  queue->Clear();
  return sent;
}

void knet_dispatch_event(int socket, int type, int code, eng::Value values, const eng::TypeInfo& ns,
                         eng::Value buffer, std::optional<double> timestamp) {
  eng::Value params = kvle_getEventParams();
  params.Set("socket", socket);
  params.Set("code", code);
  params.Set("values", std::move(values));
  params.Set("buffer", std::move(buffer));
  params.Set("timestamp", timestamp ? *timestamp : knet_current_time());
  kvle_dispatchEvent(type, params, ns);
  kvle_releaseEventParams(params);
}

int knet_parse_message(int socket, const eng::BufferRef& packet, std::size_t size, double timestamp,
                       const eng::TypeInfo& ns) {
  if (!packet) return -1;
  eng::Buffer& in = *packet;
  // Entity handlers read up to the buffer's end: it holds this packet alone.
  if (size < in.size()) in.Resize(size);
  size = in.size();
  if (size < 2 || in.tell() > size - 2) return -1;
  const int type = in.ReadU8();
  if (type == KNET_ACK) {
    // Cut short, the rest is what is left of it, not a message of its own.
    if (size - in.tell() >= 4)
      in.ReadU32();
    else
      in.Seek(size);
    return KNET_ACK;
  }
  const int code = in.ReadU8();
  KnetValues values;
  static const KnetTags kNoTags;
  const KnetTags* tags = knet_get_param_types(type, code);
  bool whole = knet_read_values(in, size, tags ? *tags : kNoTags, values);

  if (type == KNET_OPERATION && code == KNET_OP_RAISE_EVENT) {
    // Read so that the rest of the packet lines up, but neither raised nor
    // relayed: no device sends it, and a relay would let any peer broadcast
    // the host's own events.
    const KnetTags* inner = knet_get_param_types(KNET_EVENT, static_cast<int>(values[0]));
    KnetValues relayed;
    if (whole) whole = knet_read_values(in, size, inner ? *inner : kNoTags, relayed);
    if (!whole) in.Seek(size);
    return KNET_EVENT;
  }

  eng::Value array = eng::Value::NewArray();
  for (double v : values) array.Push(v);
  // A message cut short is raised with zeros for what is missing; the bytes
  // left of it are no message and are not read as one. An entity message
  // with zeros for its ids would name another entity: it is dropped.
  if (!whole) {
    in.Seek(size);
    if (type == KNET_ENTITY) return type;
  }
  knet_dispatch_event(socket, type, code, std::move(array), ns, eng::Value(packet), timestamp);
  return type;
}

int knet_socket_of(const eng::Value& data, const char* key) {
  const std::int64_t v = data.Get(key).AsInt(KVL_NONE);
  return v >= KVL_NONE && v <= 65535 ? static_cast<int>(v) : KVL_NONE;
}

int knet_lost_socket_of(const eng::Value& data) {
  const int s = knet_socket_of(data, "socket");
  return s >= 0 ? s : knet_socket_of(data, "id");
}
