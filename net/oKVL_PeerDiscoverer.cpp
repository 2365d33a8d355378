/*
 * Finds other devices on the local network by UDP: while discoverable it sends a fixed-size advert
 * (id, then summary) at an interval, and while discovering it keeps a table of the devices it
 * hears. The early update sends adverts and drops silent peers; arriving packets are checked in
 * OnAsync and pass to Remember, which updates the table and raises the event. Changes to the two
 * flags reach the socket, the advert buffer and the locks only through Configure, so it has to
 * follow them. The id, address and time lists run in parallel, with an index from id to position,
 * and must change together.
 */
#include "net/oKVL_PeerDiscoverer.h"

#include <algorithm>
#include <cmath>

#include "core/kvle_events.h"
#include "net/knet_locks.h"
#include "net/knet_protocol.h"

ENG_REGISTER(oKVL_PeerDiscoverer);

namespace {

// Timers sum frame durations; a run of 1/60 s frames must reach 2 s on the
// 120th frame, not one later because of rounding.
constexpr double kTimerSlack = 1e-9;

// Bytes of a summary field: a tag the protocol has no width for counts four.
int TagWidth(int tag) {
  const std::size_t width = knet_tag_width(tag);
  return width ? static_cast<int>(width) : 4;
}

oKVL_PeerDiscoverer* Find(eng::World& world) {
  oKVL_PeerDiscoverer* found = nullptr;
  // Only live instances are visited: one being destroyed is never found.
  world.ForEach<oKVL_PeerDiscoverer>([&](oKVL_PeerDiscoverer* d) {
    if (!found) found = d;
  });
  return found;
}

eng::BufferRef NewSummary() {
  auto b = std::make_shared<eng::Buffer>(oKVL_PeerDiscoverer::kSummarySize);
  // One byte and four 16-bit fields, 9 bytes in all, in the default layout of
  // knet_get_disc_msg_format.
  b->WriteU8(1);
  for (int i = 0; i < 4; ++i) b->WriteU16(0);
  b->Seek(0);
  return b;
}

}  // namespace

void oKVL_PeerDiscoverer::OnCreate() {
  persistent = true;
  device_data_format = knet_get_disc_msg_format();
  // Must be set before Configure, which writes the id into the advert when it makes one.
  device_uuid = uuid_generate();
  Configure();
}

void oKVL_PeerDiscoverer::OnCleanUp() {
  // With both flags off, Configure takes its closing branch, which closes the socket and gives the
  // locks back.
  discovering = false;
  discoverable = false;
  Configure();
  peer_id_list.clear();
  peer_ip_list.clear();
  peer_ts_list.clear();
  peer_index_.clear();
}

void oKVL_PeerDiscoverer::Configure() {
  // A full timer makes the next Step send at once. This happens at every Configure while
  // discoverable, not just the first.
  if (discoverable) discovery_timer = discovery_interval;
  if (discovering || discoverable) {
    // Without them a phone may not hear the broadcasts at all.
    HoldLocks(true);
    if (discovery_socket < 0) {
      const eng::SocketId s = world().sockets().UdpOpen(static_cast<std::uint16_t>(discovery_port));
      // After a failed open the socket stays KVL_NONE: Step and OnAsync do nothing, and the next
      // Configure tries again.
      discovery_socket = s >= 0 ? s : KVL_NONE;
    }
    if (!discovery_buffer) {
      // The size is fixed because OnAsync on the receiving device ignores a packet of any other
      // length.
      discovery_buffer = std::make_shared<eng::Buffer>(kAdvertSize, eng::Buffer::Kind::kFixed);
      SetId(device_uuid);
    }
    if (!device_data_buffer) device_data_buffer = NewSummary();
    // Has to come after SetId, which zeroes the whole advert, summary included.
    CopySummary();
  } else {
    if (discovery_socket >= 0) world().sockets().Close(discovery_socket);
    discovery_socket = KVL_NONE;
    // device_data_buffer is kept, so its summary returns in the next advert.
    discovery_buffer.reset();
    HoldLocks(false);
  }
}

void oKVL_PeerDiscoverer::HoldLocks(bool hold) {
  // Taken once and given back once: a phone's locks may count every take.
  if (locks_held_ == hold) return;
  locks_held_ = hold;
  const KnetLocks& locks = world().Get<KnetLocks>();
  const auto& wifi = hold ? locks.acquire_wifi : locks.release_wifi;
  const auto& multicast = hold ? locks.acquire_multicast : locks.release_multicast;
  // Either function may be unset; that lock is then skipped, while locks_held_ still follows the
  // request.
  if (wifi) wifi();
  if (multicast) multicast();
}

void oKVL_PeerDiscoverer::SetId(std::string id) {
  // The advert has room for 36 characters; a longer id would not come back
  // as the same id, so it is cut here.
  if (id.size() > kIdLength) id.resize(kIdLength);
  device_uuid = std::move(id);
  // Without an advert the id is only stored, and Configure writes it when it makes the buffer.
  if (!discovery_buffer) return;
  // Otherwise a shorter id would leave the tail of a longer one behind it. The summary goes as
  // well, so CopySummary must run before the next send.
  discovery_buffer->ZeroFrom(0);
  discovery_buffer->Seek(0);
  discovery_buffer->WriteString(device_uuid);
  discovery_buffer->Seek(0);
}

void oKVL_PeerDiscoverer::CopySummary() {
  if (!discovery_buffer || !device_data_buffer) return;
  // A short buffer gives only the bytes it has, and a long one is cut to the advert's summary
  // field.
  const std::size_t n = std::min(device_data_buffer->size(), kSummarySize);
  discovery_buffer->Seek(kSummaryOffset);
  discovery_buffer->CopyFrom(*device_data_buffer, 0, n);
  discovery_buffer->Seek(0);
}

void oKVL_PeerDiscoverer::OnEarlyUpdate() {
  const double seconds = world().delta_time_us() / 1e6;
  // With auto_step off, adverts wait for someone to call Step; the check for lost peers goes on
  // regardless.
  if (auto_step) Step(seconds);
  if (discovering) CheckLost(seconds);
}

void oKVL_PeerDiscoverer::Step(double seconds) {
  if (!discoverable || discovery_socket < 0 || !discovery_buffer) return;
  discovery_timer += seconds;
  if (discovery_timer + kTimerSlack < discovery_interval) return;
  // Set to zero rather than lowered by the interval: a 5 s frame with a 2 s interval sends one
  // advert, not two.
  discovery_timer = 0;
  eng::Sockets& net = world().sockets();
  const auto port = static_cast<std::uint16_t>(discovery_port);
  // Only an advert that went out is counted.
  if (net.SendTo(discovery_socket, net.BroadcastAddress(), port, *discovery_buffer, kAdvertSize)) {
    discovery_counter = (discovery_counter + 1) % discovery_counter_wrap;
  }
  // Known peers also get the advert directly, so a lost broadcast alone does not silence this
  // device for them. These sends are not counted.
  for (const std::string& ip : peer_ip_list)
    net.SendTo(discovery_socket, ip, port, *discovery_buffer, kAdvertSize);
}

void oKVL_PeerDiscoverer::CheckLost(double seconds) {
  discovering_timer += seconds;
  if (discovering_timer + kTimerSlack < discovering_timeout_interval) return;
  // The table is checked once per discovering_timeout_interval, so a silent peer can stay about
  // that much longer than its timeout.
  discovering_timer = 0;
  const double now = world().clock().LocalMs();
  // Backwards, so that erasing an entry does not move the ones still to be checked.
  for (std::size_t i = peer_id_list.size(); i-- > 0;) {
    if (i >= peer_id_list.size()) continue;  // a listener changed the table
    // The timeout is in seconds and the times are in ms: with a timeout of 5, a peer is lost from
    // 5000 ms of silence on.
    if (now - peer_ts_list[i] < discovering_timeout * 1000) continue;
    // Copies, since a listener of the event may change the lists while these are still needed.
    const std::string uuid = peer_id_list[i];
    const std::string ip = peer_ip_list[i];
    world().log().Write("discovery: lost device " + eng::LogText(uuid) + " at " + ip);
    // Raised while the peer is still in the table, so listeners can look it up.
    Raise(EV_DISCOVERY_LOST, uuid, ip, nullptr);
    // A listener may have destroyed this instance.
    if (!alive()) return;
    // Erases only if the same peer is still at this place; a listener may have removed or moved
    // it.
    if (i < peer_id_list.size() && peer_id_list[i] == uuid) {
      peer_id_list.erase(peer_id_list.begin() + static_cast<std::ptrdiff_t>(i));
      peer_ip_list.erase(peer_ip_list.begin() + static_cast<std::ptrdiff_t>(i));
      peer_ts_list.erase(peer_ts_list.begin() + static_cast<std::ptrdiff_t>(i));
      // Later entries have moved down by one, so their indexed positions are out of date.
      Reindex();
      // A place is free again, so the next time the table fills up it is logged anew.
      turned_away_ = false;
    }
  }
}

std::optional<std::size_t> oKVL_PeerDiscoverer::PeerIndex(const std::string& id) const {
  auto it = peer_index_.find(id);
  // An index entry counts only if the list agrees with it. A mismatch reads as "unknown" instead
  // of giving a wrong or out-of-range position.
  if (it == peer_index_.end() || it->second >= peer_id_list.size() ||
      peer_id_list[it->second] != id) {
    return std::nullopt;
  }
  return it->second;
}

void oKVL_PeerDiscoverer::Reindex() {
  peer_index_.clear();
  for (std::size_t i = 0; i < peer_id_list.size(); ++i) peer_index_.emplace(peer_id_list[i], i);
}

void oKVL_PeerDiscoverer::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  // A device that is only discoverable sends adverts but learns of nobody.
  if (kind != eng::AsyncKind::kNetworking || !alive() || !discovering) return;
  if (data.Get("type").AsInt() != eng::kNetTypeData) return;
  // Packets of other sockets come through the same event. A missing id reads as -1, which an open
  // socket's number never equals here.
  if (discovery_socket < 0 || data.Get("id").AsInt(-1) != discovery_socket) return;
  eng::BufferRef message = data.Get("buffer").AsBuffer();
  // Both the reported and the actual size must fit, so the summary is sure to be present for the
  // listeners.
  if (!message || data.Get("size").AsInt() != static_cast<std::int64_t>(kAdvertSize) ||
      message->size() != kAdvertSize) {
    return;
  }
  message->Seek(0);
  std::string uuid = message->ReadString();  // stops at the end of the 46 bytes at worst
  // An id without a terminator runs into the end of the buffer; listeners should not inherit that
  // overrun mark.
  message->ClearOverrun();
  // Listeners get the message placed at the summary, ready to read its first field.
  message->Seek(kSummaryOffset);
  const std::string ip = data.Get("ip").AsText();

  if (uuid == device_uuid) {
    // Only an advert that really came from this device teaches its address;
    // anyone can send one with our id.
    const std::vector<std::string> own = world().sockets().OwnAddresses();
    if (std::find(own.begin(), own.end(), ip) == own.end()) return;
    if (ip != device_ip) {
      device_ip = ip;
      world().log().Write("My IP is ::: " + ip);
    }
    // Our own advert is reported but never remembered, or this device would send directed adverts
    // to itself.
    Raise(EV_DISCOVERY_SELF, uuid, ip, message);
    return;
  }
  Remember(uuid, ip, message);
}

void oKVL_PeerDiscoverer::Remember(const std::string& uuid, const std::string& ip,
                                   const eng::BufferRef& message) {
  const double now = world().clock().LocalMs();
  if (const std::optional<std::size_t> i = PeerIndex(uuid)) {
    // The id decides: a known device heard from a new address keeps its entry and gets directed
    // adverts there from now on.
    peer_ip_list[*i] = ip;
    peer_ts_list[*i] = now;
  } else if (auto by_ip = std::find(peer_ip_list.begin(), peer_ip_list.end(), ip);
             by_ip != peer_ip_list.end()) {
    // The same device back with a new id keeps its place.
    const std::size_t at = static_cast<std::size_t>(by_ip - peer_ip_list.begin());
    // Done before the id is overwritten, while the old key is still at hand.
    peer_index_.erase(peer_id_list[at]);
    peer_id_list[at] = uuid;
    peer_ts_list[at] = now;
    peer_index_[uuid] = at;
  } else if (peer_id_list.size() >= kMaxPeers) {
    // Full: the newcomer is not kept and not reported (so it gets no directed
    // adverts either) until a known device is lost.
    if (!turned_away_) {
      world().log().Write("discovery: " + std::to_string(kMaxPeers) +
                          " devices known, ignoring new ones");
      turned_away_ = true;
    }
    return;
  } else {
    // Taken before the push, when the size equals the coming position: with three peers known, the
    // new one is at 3.
    peer_index_[uuid] = peer_id_list.size();
    peer_id_list.push_back(uuid);
    peer_ip_list.push_back(ip);
    peer_ts_list.push_back(now);
    world().log().Write("discovery: found device " + eng::LogText(uuid) + " at " + ip);
  }
  // Raised for every accepted advert, not just the first, and after the table is updated, so
  // listeners find the peer in it.
  Raise(EV_DISCOVERY_PEER, uuid, ip, message);
}

void oKVL_PeerDiscoverer::Raise(int event, const std::string& uuid, const std::string& ip,
                                const eng::BufferRef& message) {
  eng::Value params = kvle_getEventParams();
  params.Set("uuid", uuid);
  params.Set("ip", ip);
  // A lost peer comes without a packet, so nothing is set for it here.
  if (message) params.Set("message", message);
  kvle_dispatchEvent(event, params, StaticType(), this);
  kvle_releaseEventParams(params);
}

oKVL_PeerDiscoverer* knet_start_discoverer(double interval, const std::string& id) {
  eng::World& world = eng::World::Current();
  oKVL_PeerDiscoverer* d = Find(world);
  if (!d) d = world.Create<oKVL_PeerDiscoverer>();
  d->discovering = true;
  d->auto_step = true;
  // An interval of 0 or less means listening without adverts; discovery_interval then keeps its
  // earlier value.
  d->discoverable = interval > 0;
  if (interval > 0) d->discovery_interval = interval;
  if (!id.empty()) d->SetId(id);
  // Comes after SetId, since it also puts back the summary that SetId wipes from an existing
  // advert.
  d->Configure();
  return d;
}

oKVL_PeerDiscoverer* knet_stop_discoverer() {
  oKVL_PeerDiscoverer* d = Find(eng::World::Current());
  if (!d) return nullptr;
  d->discovering = false;
  d->discoverable = false;
  d->auto_step = false;
  // The instance stays, with its id and its peer table, and a later start uses it again.
  d->Configure();
  return d;
}

oKVL_PeerDiscoverer* knet_set_discoverer(bool on) {
  oKVL_PeerDiscoverer* d = Find(eng::World::Current());
  if (!d) return nullptr;
  // Only a real change runs Configure, as each run while discoverable makes an advert due at once.
  // Switching off closes the socket only if discovering is off too.
  if (d->discoverable != on) {
    d->discoverable = on;
    d->Configure();
  }
  return d;
}

void knet_set_disc_msg(const eng::BufferRef& buffer, const std::vector<double>& values) {
  if (!buffer) return;
  oKVL_PeerDiscoverer* d = Find(eng::World::Current());
  if (!d) return;
  buffer->Seek(0);
  for (std::size_t i = 0; i < d->device_data_format.size(); ++i) {
    // Written as an unsigned number of the field's width: -4 becomes 252.
    const auto v = static_cast<std::int64_t>(i < values.size() ? values[i] : 0);
    if (TagWidth(d->device_data_format[i]) == 1) {
      // The value passes through a signed integer first, because converting a negative double
      // directly to an unsigned type is undefined.
      buffer->WriteU8(static_cast<std::uint8_t>(v));
    } else {
      // In a 16-bit field -4 becomes 65532.
      buffer->WriteU16(static_cast<std::uint16_t>(v));
    }
  }
  buffer->Seek(0);
  if (d->discovery_buffer) {
    const std::size_t n = std::min(buffer->size(), oKVL_PeerDiscoverer::kSummarySize);
    d->discovery_buffer->Seek(oKVL_PeerDiscoverer::kSummaryOffset);
    d->discovery_buffer->CopyFrom(*buffer, 0, n);
    d->discovery_buffer->Seek(0);
  }
}

std::vector<int> knet_get_disc_msg_format() {
  return {KNET_U8, KNET_U16, KNET_U16, KNET_U16, KNET_U16};
}

int knet_get_disc_msg_size() {
  // Also works before there is a world; the default format then gives 1 + 4 x 2 = 9 bytes.
  oKVL_PeerDiscoverer* d = eng::World::CurrentOrNull() ? Find(eng::World::Current()) : nullptr;
  const std::vector<int> format = d ? d->device_data_format : knet_get_disc_msg_format();
  int n = 0;
  for (int tag : format) n += TagWidth(tag);
  return n;
}

eng::BufferRef knet_init_disc_msg() {
  eng::BufferRef b = NewSummary();
  if (oKVL_PeerDiscoverer* d = Find(eng::World::Current()); d && d->discovery_buffer) {
    d->discovery_buffer->Seek(oKVL_PeerDiscoverer::kSummaryOffset);
    d->discovery_buffer->CopyFrom(*b, 0, oKVL_PeerDiscoverer::kSummarySize);
    d->discovery_buffer->Seek(0);
  }
  return b;
}

int knet_get_broadcast_counter() {
  oKVL_PeerDiscoverer* d = Find(eng::World::Current());
  // Reads as 0 while not discoverable, though the count itself is kept.
  return d && d->discoverable ? d->discovery_counter : 0;
}

double knet_get_broadcast_interval() {
  oKVL_PeerDiscoverer* d = Find(eng::World::Current());
  return d && d->discoverable ? d->discovery_interval : 0;
}

std::string dec_to_hex(int n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The mask keeps the position within the 16 digits: 26 gives 10, an "A". It also copes with a
  // negative number, which a clock set before 2016 can produce.
  return std::string(1, kDigits[n & 15]);
}

std::string uuid_array_implode(const std::vector<std::string>& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Gives groups of 8, 4, 4, 4 and 12; 32 digits and four dashes make 36 characters, just what
    // the advert has room for.
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    out += digits[i];
  }
  return out;
}

double seconds_since_2016() {
  const double start = eng::SecondsFromCivil({2016, 1, 1, 0, 0, 1});
  return std::round(eng::World::Current().clock().LocalCalendarSeconds() - start);
}

std::string uuid_generate() {
  eng::World& world = eng::World::Current();
  const auto d = static_cast<std::int64_t>(world.clock().LocalMs() + seconds_since_2016() * 10000);
  std::vector<std::string> digits;
  for (int i = 0; i < 32; ++i) {
    // The time shifts every random digit by the same amount: if d leaves 5 modulo 16 and the
    // random part is 12, 17 % 16 gives 1.
    std::int64_t v = (d + static_cast<std::int64_t>(std::floor(16 * world.random().Next01()))) % 16;
    // The variant digit of a UUID must be 8, 9, A or B: 6 becomes (6 & 3) | 8 = 10, an "A". Digit
    // 12 is the version, 4 for a random UUID.
    if (i == 16) v = (v & 3) | 8;
    if (i == 12) v = 4;
    digits.push_back(dec_to_hex(static_cast<int>(v)));
  }
  return uuid_array_implode(digits);
}
