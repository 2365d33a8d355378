// The client's time-sync filter and the room gate, on a link without a host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "link_harness.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/knet_time_sync.h"
#include "net/oKVL_NetManager.h"

namespace {

// One round fed to the filter: latency is half the round trip in ms, and taken says whether the
// offset this answer carries must be adopted.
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
void Feed(KnetTimeSync& sync, const Answer& a, int serial) {
  // Serials start at 1 and space the answers 1000 ms apart. A latency of 10 at serial 2 puts the
  // request at 1980 and its answer at 2000; a latency of -3 puts the request 6 ms after its own
  // answer.
  const double now = 1000.0 * serial;
  sync.game_ping_timestamp = now - 2 * a.latency;
  const double before = sync.game_time_offset;
  // Host clock minus now is 100000 + serial, which differs for each answer of a case, so adopting
  // an answer and ignoring it can't look alike.
  sync.Answer(now + 100000 + serial, now);
  if (a.taken)
    EXPECT_EQ(sync.game_time_offset, 100000 + serial);
  else
    EXPECT_EQ(sync.game_time_offset, before);
}

TEST(KnetTimeSync, FilterExamples) {
  // The third case, traced: the first five latencies are stored unchecked, 100 among them; 13 is
  // taken, 100 then drops out, and the mean of 10, 12, 13, 14 and 16 is 13. In the first case
  // nothing drops out, so the ping is 217 / 5 = 43.4.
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
    KnetTimeSync sync;
    sync.game_time_sync_num = 10;
    int serial = 0;
    for (const Answer& a : c.answers) {
      // The trace shows the answer's position from 0, while Feed numbers the same answer from 1.
      SCOPED_TRACE(serial);
      Feed(sync, a, ++serial);
    }
    // A sorted copy, because the order in which the filter stores latencies is not part of the
    // check.
    std::vector<double> records = sync.game_ping_records;
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, c.records_after);
    EXPECT_NEAR(sync.game_ping, c.ping_after, 1e-9);
    // The count starts at 10, a finished series, and each rejected or trimmed latency takes one
    // off so that another request is due. In the fourth case 200 is rejected and 100 trimmed,
    // which leaves 8.
    EXPECT_EQ(10 - sync.game_time_sync_num, c.requests_added);
  }
}

TEST(KnetTimeSync, NetworkTimeFollowsAtOnce) {
  linktest::LoneDevice d;
  d.clock().AdvanceMs(480);
  EXPECT_EQ(knet_current_time(), 1480);  // no link: the local clock
  oKVL_GameClient* link = d.ConnectedClient();
  // The request time is half of the latency sum below, so a wrong value here would make the later
  // numbers meaningless; the test stops instead.
  ASSERT_EQ(link->time_sync().game_ping_timestamp, 1480);  // the first request went
  EXPECT_EQ(knet_current_time(), 1480);  // before any answer: still the local clock
  d.clock().AdvanceMs(20);
  // The answer: the host's clock, 10000 (u32).
  d.PostData(linktest::ScriptedSockets::kToHost,
             linktest::Packet({KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC, 0x10, 0x27, 0, 0}));
  // Sent at 1480 and answered at 1500, the round trip is 20 and the latency 10. The offset is
  // 10000 - 1500 = 8500, so network time becomes the host's clock plus the latency, 10010.
  d.Deliver();  // latency 10, offset 8500
  EXPECT_EQ(knet_current_time(), 1500 + 8500 + 10);
  knet_stop_client();
  EXPECT_EQ(knet_current_time(), 1500);
}

// A restart needs at least five counted requests; with four the running series goes on untouched.
// Only the count and the records are cleared. Offset and ping stay, so network time does not jump
// back to the local clock while new answers are collected.
TEST(KnetTimeSync, RestartKeepsTheEstimate) {
  struct Case {
    int counted;
    bool restarts;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}, Case{10, true}}) {
    SCOPED_TRACE(c.counted);
    KnetTimeSync sync;
    sync.game_time_sync_num = c.counted;
    sync.game_ping_records = {10, 11};
    sync.game_time_offset = 77;
    sync.game_ping = 10.5;
    sync.game_time_sync_timer = 0.25;
    sync.RoomStart();
    EXPECT_EQ(sync.game_time_sync_num, c.restarts ? 0 : c.counted);
    EXPECT_EQ(sync.game_ping_records.size(), c.restarts ? 0u : 2u);
    EXPECT_EQ(sync.game_time_offset, 77);
    EXPECT_EQ(sync.game_ping, 10.5);
    EXPECT_EQ(sync.game_time_sync_timer, 0.25);
  }
}

TEST(KnetTimeSync, ResyncEventAndRoomStartRestartTheSeries) {
  struct Case {
    const char* name;
    bool by_event;  // else a room change of the client
  };
  for (const Case& c : {Case{"resync event", true}, Case{"room start", false}}) {
    SCOPED_TRACE(c.name);
    linktest::Net n(1);
    n.JoinAll();
    n.Run(6000);
    // The first series must be complete, or the restart below could not be told from a series
    // still running.
    ASSERT_EQ(n.link(0)->time_sync().game_time_sync_num, 10);
    const int peer = n.peer(0);
    if (c.by_event)
      n.On(*n.host, [&] { knet_server_emit(peer, KNET_EVENT, KNET_EVENT_TIME_RESYNC); });
    else
      n.On(n.client(0), [] { knet_room_goto(Game); });
    n.Run(200);
    // A restarted count is 0, or 1 if the first new request has already gone out within these 200
    // ms.
    EXPECT_LE(n.link(0)->time_sync().game_time_sync_num, 1);
    n.Run(6000);
    // The recorder keeps its whole history: ten requests from the first series and ten from the
    // second.
    EXPECT_EQ(n.host->recorder->Of(KNET_OPERATION, KNET_OP_TIME_SYNC).size(), 20u);
  }
}

// Entity messages that reach a client: the room gate and the one
// room-loaded report after each room change.
TEST(KnetRoomGate, OneLoadedReportAfterEachRoomChange) {
  linktest::Net n(1);
  n.JoinAll();
  const int peer = n.peer(0);
  // Event codes the host has heard since the start, in order. Other message types, such as the
  // join or the time requests, are left out, so they can't disturb the expected lists.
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
    // Long enough for the destroys to reach the client and for its report to travel back.
    n.Run(200);
  };
  // Entities before any room change report once.
  send_destroys(2);
  EXPECT_EQ(host_codes(), (std::vector<int>{KNET_EVENT_ROOM_LOADED}));
  n.On(n.client(0), [] { knet_room_goto(Game); });
  n.Run(300);
  EXPECT_EQ(n.link(0)->room_socket(), n.link(0)->socket());
  EXPECT_EQ(host_codes(), (std::vector<int>{KNET_EVENT_ROOM_LOADED, KNET_EVENT_ROOM_LOADING,
                                            KNET_EVENT_ROOM_ENTERED}));
  EXPECT_EQ(*n.server()->Channel(KNET_CHANNEL_ROOM), (std::vector<int>{peer}));
  send_destroys(3);
  EXPECT_EQ(host_codes().back(), KNET_EVENT_ROOM_LOADED);
  // The size matters as well as the last code: three reports instead of one would also end in
  // ROOM_LOADED.
  EXPECT_EQ(host_codes().size(), 4u);
}

TEST(KnetRoomGate, EachRoomChangeGetsOneLoadedReport) {
  linktest::LoneDevice d;
  oKVL_GameClient* link = d.ConnectedClient();
  const int socket = link->socket();
  // Runs the handlers directly, without frames or a room change, so the queue read at the end
  // holds the reports in the order they were written.
  auto room_event = [&](int id) {
    d.world.RunAs(knet_init(), [&] {
      eng::Value p = eng::Value::NewMap({{"room_id", 2}});
      kvle_dispatchEvent(id, p, oKVL_NetManager::StaticType());
    });
  };
  auto entity = [&](int code) {
    eng::Value p = eng::Value::NewMap({{"socket", socket},
                                       {"code", code},
                                       {"values", eng::Value::NewArray({1, 2})},
                                       {"buffer", eng::Value(std::make_shared<eng::Buffer>())}});
    kvle_dispatchEvent(KNET_ENTITY, p, oKVL_GameClient::StaticType());
  };
  room_event(EV_ROOM_CLIENT_LOADING);
  // Loading closes the gate and clears the arrived flag, which is what lets the next entity
  // message report again.
  EXPECT_EQ(link->room_socket(), KVL_NONE);
  EXPECT_FALSE(link->room_entities_arrived());
  entity(KNET_ENTITY_DESTROY);  // from outside the room, still reported
  entity(KNET_ENTITY_DESTROY);
  room_event(EV_ROOM_CLIENT_LOADED);
  EXPECT_EQ(link->room_socket(), socket);
  entity(7);  // no ids: not an entity message that counts
  entity(KNET_ENTITY_DESTROY);
  entity(KNET_ENTITY_DESTROY);
  std::vector<int> queued;
  // Reading starts behind the packet header. Each of these events takes two bytes, its type 2 and
  // its code, so four reports make eight bytes.
  for (std::size_t i = KNET_HEADER_SIZE; i < link->queue().tell(); ++i) {
    queued.push_back(link->queue().buffer().PeekU8(i));
  }
  // Loading, loaded, entered, loaded.
  EXPECT_EQ(queued, (std::vector<int>{2, 245, 2, 244, 2, 255, 2, 244}));
}

}  // namespace
