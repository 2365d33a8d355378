// The client's time-sync filter and the room gate, on a link without a host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "link_harness.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

namespace {

struct Answer {
  double latency;
  bool taken;
};

struct FilterCase {
  const char* name;
  std::vector<Answer> answers;
  std::vector<double> records_after;  // sorted
  double ping_after;
  int requests_added;  // rejections and trimmed latencies
};

// Feeds answers whose round trip is twice the latency; the host clock is
// chosen so that a taken answer is visible in the offset.
void Feed(oKVL_GameClient* c, eng::World& w, const Answer& a, int serial) {
  auto& clock = static_cast<eng::ManualClock&>(w.clock());
  clock.AdvanceMs(1000);
  c->game_ping_timestamp = clock.LocalMs() - 2 * a.latency;
  const double before = c->game_time_offset;
  const double host = clock.LocalMs() + 100000 + serial;
  c->TimeSyncAnswer(host);
  if (a.taken)
    EXPECT_EQ(c->game_time_offset, 100000 + serial);
  else
    EXPECT_EQ(c->game_time_offset, before);
}

TEST(KnetTimeSync, FilterExamples) {
  const FilterCase cases[] = {
      {"first five taken whatever they are",
       {{10, true}, {0, true}, {-3, true}, {200, true}, {10, true}},
       {-3, 0, 10, 10, 200},
       43.4,
       0},
      {"equal latencies: spread 0 takes only the same again",
       {{10, true}, {10, true}, {10, true}, {10, true}, {10, true}, {10, true}, {11, false}},
       {10, 10, 10, 10, 10, 10},
       10,
       1},
      {"an outlier is trimmed after the next taken answer",
       {{10, true}, {12, true}, {14, true}, {16, true}, {100, true}, {13, true}},
       {10, 12, 13, 14, 16},
       13,
       1},
      {"the first full list is trimmed even when the answer is rejected",
       {{10, true}, {10, true}, {10, true}, {10, true}, {100, true}, {200, false}},
       {10, 10, 10, 10},
       10,
       2},
      {"no latency of 0 or less once five are stored",
       {{10, true}, {12, true}, {14, true}, {16, true}, {18, true}, {0, false}, {-1, false}},
       {10, 12, 14, 16, 18},
       14,
       2},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    eng::World::Scope s(w);
    oKVL_GameClient* link = knet_start_client("127.0.0.2");
    link->game_time_sync_num = 10;
    int serial = 0;
    for (const Answer& a : c.answers) {
      SCOPED_TRACE(serial);
      Feed(link, w, a, ++serial);
    }
    std::vector<double> records = link->game_ping_records;
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, c.records_after);
    EXPECT_NEAR(link->game_ping, c.ping_after, 1e-9);
    EXPECT_EQ(10 - link->game_time_sync_num, c.requests_added);
  }
}

TEST(KnetTimeSync, NetworkTimeFollowsAtOnce) {
  eng::World w;
  eng::World::Scope s(w);
  static_cast<eng::ManualClock&>(w.clock()).AdvanceMs(500);
  EXPECT_EQ(knet_current_time(), 500);  // before any answer: the local clock
  oKVL_GameClient* link = knet_start_client("127.0.0.2");
  link->game_ping_timestamp = 480;
  link->TimeSyncAnswer(10000);  // latency 10, offset 9500
  EXPECT_EQ(knet_current_time(), 500 + 9500 + 10);
  knet_stop_client();
  EXPECT_EQ(knet_current_time(), 500);
}

TEST(KnetTimeSync, RestartKeepsTheEstimate) {
  struct Case {
    int counted;
    bool restarts;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}, Case{10, true}}) {
    SCOPED_TRACE(c.counted);
    eng::World w;
    w.SetRooms(MakeRoomList());
    eng::World::Scope s(w);
    oKVL_GameClient* link = knet_start_client("127.0.0.2");
    link->game_time_sync_num = c.counted;
    link->game_ping_records = {10, 11};
    link->game_time_offset = 77;
    link->game_ping = 10.5;
    link->game_time_sync_timer = 0.25;
    w.StartRoom(Game);
    EXPECT_EQ(link->game_time_sync_num, c.restarts ? 0 : c.counted);
    EXPECT_EQ(link->game_ping_records.size(), c.restarts ? 0u : 2u);
    EXPECT_EQ(link->game_time_offset, 77);
    EXPECT_EQ(link->game_ping, 10.5);
    EXPECT_EQ(link->game_time_sync_timer, 0.25);
  }
}

TEST(KnetTimeSync, ResyncEventRestartsTheSeries) {
  linktest::Net n(1);
  n.JoinAll();
  n.Run(6000);
  ASSERT_EQ(n.link(0)->game_time_sync_num, 10);
  const int peer = n.peer(0);
  n.On(*n.host, [&] { knet_server_emit(peer, KNET_EVENT, KNET_EVENT_TIME_RESYNC); });
  n.Run(200);
  EXPECT_LE(n.link(0)->game_time_sync_num, 1);
  n.Run(6000);
  EXPECT_EQ(n.host->recorder->Of(KNET_OPERATION, KNET_OP_TIME_SYNC).size(), 20u);
}

// Entity messages that reach a client: the room gate and the one
// room-loaded report after each room change.
TEST(KnetRoomGate, OneLoadedReportAfterEachRoomChange) {
  linktest::Net n(1);
  n.JoinAll();
  const int peer = n.peer(0);
  auto host_codes = [&] {
    std::vector<int> codes;
    for (const auto& h : n.host->recorder->heard) {
      if (h.id == KNET_EVENT) codes.push_back(h.code);
    }
    return codes;
  };
  auto send_destroys = [&](int count) {
    n.On(*n.host, [&] {
      for (int i = 0; i < count; ++i)
        knet_server_emit(peer, KNET_ENTITY, KNET_ENTITY_DESTROY, {1, 2});
    });
    n.Run(200);
  };
  // Entities before any room change report once.
  send_destroys(2);
  EXPECT_EQ(host_codes(), (std::vector<int>{KNET_EVENT_ROOM_LOADED}));
  n.On(n.client(0), [] { knet_room_goto(Game); });
  n.Run(300);
  EXPECT_EQ(n.link(0)->room_entities_socket, n.link(0)->game_socket);
  EXPECT_EQ(host_codes(), (std::vector<int>{KNET_EVENT_ROOM_LOADED, KNET_EVENT_ROOM_LOADING,
                                            KNET_EVENT_ROOM_ENTERED}));
  EXPECT_EQ(n.server()->_emit_channels[KNET_CHANNEL_ROOM], (std::vector<int>{peer}));
  send_destroys(3);
  EXPECT_EQ(host_codes().back(), KNET_EVENT_ROOM_LOADED);
  EXPECT_EQ(host_codes().size(), 4u);
}

TEST(KnetRoomGate, EachRoomChangeGetsOneLoadedReport) {
  eng::World w;
  eng::World::Scope s(w);
  oKVL_GameClient* link = knet_start_client("127.0.0.2");
  link->game_socket = 3;
  link->room_entities_socket = 3;
  link->room_entities_received = true;
  auto room_event = [&](int id) {
    w.RunAs(knet_init(), [&] {
      eng::Value p = eng::Value::NewMap({{"room_id", 2}});
      kvle_dispatchEvent(id, p, oKVL_NetManager::StaticType());
    });
  };
  auto entity = [&](int code) {
    eng::Value p = eng::Value::NewMap({{"socket", 3},
                                       {"code", code},
                                       {"values", eng::Value::NewArray({1, 2})},
                                       {"buffer", eng::Value(std::make_shared<eng::Buffer>())}});
    kvle_dispatchEvent(KNET_ENTITY, p, oKVL_GameClient::StaticType());
  };
  room_event(EV_ROOM_CLIENT_LOADING);
  EXPECT_EQ(link->room_entities_socket, -4);
  EXPECT_FALSE(link->room_entities_received);
  entity(KNET_ENTITY_DESTROY);  // from outside the room, still reported
  entity(KNET_ENTITY_DESTROY);
  room_event(EV_ROOM_CLIENT_LOADED);
  EXPECT_EQ(link->room_entities_socket, 3);
  entity(7);  // no ids: not an entity message that counts
  entity(KNET_ENTITY_DESTROY);
  entity(KNET_ENTITY_DESTROY);
  std::vector<int> queued;
  for (std::size_t i = KNET_HEADER_SIZE; i < link->data_buffer.tell(); ++i) {
    queued.push_back(link->data_buffer.PeekU8(i));
  }
  // Loading, loaded, entered, loaded.
  EXPECT_EQ(queued, (std::vector<int>{2, 245, 2, 244, 2, 255, 2, 244}));
  link->game_socket = -4;
}

}  // namespace
