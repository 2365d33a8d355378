// Client end of the game link: one TCP socket to the host, one send queue, a
// short handshake, the 2000 ms host time-out, the room gate for entity
// messages, and the time synchronisation that gives this device the host's
// clock. Every message received is raised on this type's namespace.
#pragma once

#include <string>
#include <vector>

#include "engine/buffer.h"
#include "engine/instance.h"
#include "net/knet_protocol.h"

class oKVL_GameClient : public eng::Instance {
  ENG_OBJECT(oKVL_GameClient, eng::Instance)
 public:
  static constexpr double kSilenceLimitMs = 2000;
  static constexpr double kBusyMs = 45000;

  void OnCreate() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnRoomStart() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  void Connect();
  // The time-sync filter for an answer carrying the host clock h.
  void TimeSyncAnswer(double host_clock);
  void RestartTimeSync();
  // Raises KNET_STATUS_DISCONNECTED for the link's socket on its namespace.
  void RaiseLost();

  std::string game_host_ip;
  int game_host_port = KNET_GAME_PORT;
  int game_socket = -4;
  bool game_connected = false;
  double game_host_timestamp = 0;
  double ping_timestamp = -1;  // -1: nothing sent yet
  double ping_interval = 333;
  eng::Buffer ping_buffer;
  eng::Buffer data_buffer;
  int room_entities_socket = -4;
  bool room_entities_received = false;
  int game_time_sync_num = 0;
  int game_time_sync_max = 10;
  double game_time_sync_interval = 0.5;
  double game_time_sync_timer = 0.5;
  double game_ping_timestamp = 0;
  std::vector<double> game_ping_records;
  bool game_ping_records_clean = false;
  double game_time_offset = 0;
  double game_ping = 0;
  bool destroyed = false;

 private:
  void Destruct();
  void PublishEstimate();
};

// Finds the client link (or makes one), aims it at the host and connects.
oKVL_GameClient* knet_start_client(const std::string& ip, int port = KNET_GAME_PORT);
void knet_stop_client();
// The live client link, or null.
oKVL_GameClient* knet_client();
// While connected, the host counts as heard 45 s ahead.
void knet_client_busy_host();
