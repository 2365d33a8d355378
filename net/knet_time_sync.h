// The client link's time synchronisation: a series of ten time requests, half
// a second apart, and the filter that turns each answer into this device's
// estimate of the host's clock (offset and one-way latency). A plain value:
// the client link holds one and feeds it the clock; nothing here sends.
#pragma once

#include <vector>

struct KnetTimeSync {
  // Whether a time request is due after a frame of `frame_seconds`; when it
  // is, the request counts toward the series and its time `now_ms` is kept.
  bool RequestDue(double frame_seconds, double now_ms);
  // The filter, for an answer carrying the host's clock, taken in at `now_ms`.
  void Answer(double host_clock, double now_ms);
  // A new series; the estimate stays in force until the next answer taken.
  void Restart();
  // At a room start: a series that is at least half done starts again.
  void RoomStart();

  int game_time_sync_num = 0;  // requests counted toward the series
  int game_time_sync_max = 10;
  double game_time_sync_interval = 0.5;  // s
  // Starting at the interval makes the first request go at once.
  double game_time_sync_timer = 0.5;
  double game_ping_timestamp = 0;  // local clock at the latest request
  std::vector<double> game_ping_records;
  bool game_ping_records_clean = false;
  double game_time_offset = 0;  // host clock minus local clock (ms)
  double game_ping = 0;         // mean one-way latency (ms)
};
