#include "net/knet_time_sync.h"

#include "net/knet_list_stats.h"

bool KnetTimeSync::RequestDue(double frame_seconds, double now_ms) {
  if (game_time_sync_num >= game_time_sync_max) return false;
  game_time_sync_timer += frame_seconds;
  // Frame times do not add up exactly in floating point (thirty sixtieths
  // of a second fall just short of 0.5): a shortfall below a nanosecond
  // counts as reached, or the request would wait one frame more.
  if (game_time_sync_timer < game_time_sync_interval - 1e-9) return false;
  game_time_sync_timer = 0;
  ++game_time_sync_num;
  game_ping_timestamp = now_ms;
  return true;
}

void KnetTimeSync::Answer(double host_clock, double now_ms) {
  const double latency = (now_ms - game_ping_timestamp) / 2;
  std::vector<double>& records = game_ping_records;
  if (records.size() >= 5) {
    // The median leaves the list sorted; the spread is deliberately wide
    // (not divided by the count).
    double m = *list_median(&records, false);
    double s = *list_stddev(&records);
    if (latency > 0 && m - s <= latency && latency <= m + s) {
      records.push_back(latency);
      game_ping_records_clean = false;
      game_time_offset = host_clock - now_ms;
    } else {
      --game_time_sync_num;  // one more request
    }
    if (!game_ping_records_clean) {
      m = *list_median(&records, false);
      s = *list_stddev(&records);
      for (std::size_t i = records.size(); i-- > 0;) {
        if (records[i] > m + s) {
          records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
          --game_time_sync_num;
        }
      }
      game_ping_records_clean = true;
    }
    game_ping = *list_average(&records);
  } else {
    game_time_offset = host_clock - now_ms;
    records.push_back(latency);
    game_ping = *list_average(&records);
  }
}

void KnetTimeSync::Restart() {
  game_time_sync_num = 0;
  game_ping_records.clear();
}

void KnetTimeSync::RoomStart() {
  if (game_time_sync_num >= game_time_sync_max / 2) Restart();
}
