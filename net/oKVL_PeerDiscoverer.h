// Peer discovery: every device announces itself by UDP broadcast on port
// 58085 and keeps a table of the devices it hears. What it learns is raised on
// its own namespace, oKVL_PeerDiscoverer.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/helper_fn.h"
#include "engine/world.h"

inline constexpr int EV_DISCOVERY_SELF = 5200;
inline constexpr int EV_DISCOVERY_PEER = 5201;
inline constexpr int EV_DISCOVERY_LOST = 5202;

class oKVL_PeerDiscoverer : public eng::Instance {
  ENG_OBJECT(oKVL_PeerDiscoverer, eng::Instance)
 public:
  static constexpr int kPort = 58085;
  // The advert: the id text (36 characters and its NUL), then the 9-byte team summary.
  static constexpr std::size_t kAdvertSize = 46;
  static constexpr std::size_t kIdLength = 36;
  static constexpr std::size_t kSummaryOffset = 37;
  static constexpr std::size_t kSummarySize = 9;
  // Devices kept at most: anyone can send adverts, so the table (and the
  // directed adverts of every tick) must not grow with what arrives. A new
  // device beyond this is ignored until a known one is lost.
  static constexpr std::size_t kMaxPeers = 32;

  void OnCreate() override;
  // Teardown (clean-up follows every destroy, so it runs once).
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;

  // Opens or closes the socket and the advert to match listening and advertising.
  void Configure();
  // The advert tick and the loss check, each given the frame's duration in seconds.
  void Step(double seconds);
  void CheckLost(double seconds);
  // Sets device_uuid and writes it into the advert.
  void SetId(std::string id);
  // Copies the team summary into the advert.
  void CopySummary();

  std::string device_uuid;
  std::string device_ip;
  std::vector<int> device_data_format;
  eng::BufferRef device_data_buffer;
  eng::BufferRef discovery_buffer;  // the advert
  // The known devices in order of discovery, at most kMaxPeers; read them,
  // the discoverer alone changes them.
  std::vector<std::string> peer_id_list;
  std::vector<std::string> peer_ip_list;
  std::vector<double> peer_ts_list;  // local clock, ms
  bool discovering = true;
  double discovering_timeout = 6;
  double discovering_timeout_interval = 1;
  double discovering_timer = 0;
  bool discoverable = true;
  double discovery_interval = 2;
  double discovery_timer = 2;
  int discovery_counter = 0;
  int discovery_counter_wrap = 10;
  int discovery_port = kPort;
  eng::SocketId discovery_socket = KVL_NONE;
  bool auto_step = true;

 private:
  // Position of a known id in the lists, or none.
  std::optional<std::size_t> PeerIndex(const std::string& id) const;
  void Reindex();
  // Another device's advert: the table entry made or refreshed, then reported.
  void Remember(const std::string& uuid, const std::string& ip, const eng::BufferRef& message);
  void Raise(int event, const std::string& uuid, const std::string& ip,
             const eng::BufferRef& message);

  // Takes or gives back the Wi-Fi and multicast locks, each once.
  void HoldLocks(bool hold);

  std::unordered_map<std::string, std::size_t> peer_index_;  // id -> position in the lists
  bool locks_held_ = false;
  bool turned_away_ = false;  // a new device was ignored since the table last had room
};

// Finds the discoverer or makes it; listening on, advertising when the
// interval is above 0; a non-empty id replaces the device's id.
oKVL_PeerDiscoverer* knet_start_discoverer(double interval = 2, const std::string& id = "");
// Listening, advertising and the tick off, socket closed; the table stays.
oKVL_PeerDiscoverer* knet_stop_discoverer();
oKVL_PeerDiscoverer* knet_set_discoverer(bool on);
// Writes the team summary (one value per field of the format, 0 where they
// run out) and copies it into the advert.
void knet_set_disc_msg(const eng::BufferRef& buffer, const std::vector<double>& values);
std::vector<int> knet_get_disc_msg_format();
int knet_get_disc_msg_size();
// A new summary holding [1, 0, 0, 0, 0], also copied into the advert.
eng::BufferRef knet_init_disc_msg();
int knet_get_broadcast_counter();
double knet_get_broadcast_interval();

std::string uuid_generate();
std::string uuid_array_implode(const std::vector<std::string>& digits);
std::string dec_to_hex(int n);
// Whole seconds from 2016-01-01 00:00:01 to now, on the local calendar.
double seconds_since_2016();
