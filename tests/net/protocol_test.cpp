// Wire layout, tables and the parse rules, on buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_harness.h"
#include "net/knet_link.h"
#include "net/knet_protocol.h"

namespace {

using linktest::Heard;
using linktest::oLinkRecorder;

std::vector<int> Bytes(const eng::Buffer& b, std::size_t n) {
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(b.PeekU8(i));
  return out;
}

TEST(KnetProtocol, ParameterTables) {
  struct Case {
    int type, code;
    KnetTags tags;  // empty: no table
  };
  const Case cases[] = {
      {KNET_STATUS, KNET_STATUS_CONNECTED, {}},
      {KNET_EVENT, KNET_EVENT_ROOM_ENTERED, {}},
      {KNET_OPERATION, KNET_OP_JOIN, {1, 3, 3, 3, 3}},
      {KNET_OPERATION, KNET_OP_RAISE_EVENT, {1, 1}},
      {KNET_OPERATION, KNET_OP_TIME_SYNC, {}},
      {KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {1, 1}},
      {KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC, {5}},
      {KNET_ENTITY, KNET_ENTITY_UPDATE, {5, 5, 3}},
      {KNET_ENTITY, KNET_ENTITY_DESTROY, {5, 5}},
      {KNET_ENTITY, 1, {}},
      {KNET_EVENT, KNET_EVENT_PLAYER_RESCUE, {5, 1, 1, 3, 3, 1}},
      {KNET_EVENT, KNET_EVENT_PLAYER_ITEMS, {1, 3, 3, 3, 3, 3}},
      {KNET_EVENT, KNET_EVENT_COIN, {5, 3, 1}},
      {KNET_EVENT, KNET_EVENT_LOBBY_UPDATE, {1, 1, 3, 3, 3, 3, 1, 1, 1, 1}},
      {KNET_OPERATION, KNET_OP_START_GAME, {3}},
      {KNET_OP_RESULT, KNET_OP_RESULT_START_GAME, {1, 3}},
      // The same code number means different things per type.
      {KNET_OPERATION, KNET_OP_TEAM_STATE, {1}},
      {KNET_EVENT, 101, {}},
      {KNET_ACK, 0, {}},
      {0, 255, {}},
      {7, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.code));
    const KnetTags* t = knet_get_param_types(c.type, c.code);
    EXPECT_EQ(t ? *t : KnetTags{}, c.tags);
  }
  EXPECT_EQ(knet_msg_string(KNET_OP_RESULT), "OP_RESULT");
  EXPECT_EQ(knet_msg_string(KNET_ACK), "ACK      ");
  EXPECT_EQ(knet_msg_string(9), "$unknown$");
}

TEST(KnetProtocol, WritingTruncatesToTheFieldAndFollowsTheTags) {
  struct Case {
    const char* name;
    int type, code;
    KnetValues values;
    std::optional<KnetTags> tags;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {"none sentinel in a u8",
       KNET_EVENT,
       KNET_EVENT_COIN,
       {1, 2, -4},
       {},
       {2, 100, 1, 0, 0, 0, 2, 0, 252}},
      {"u16 and u32 cut to width",
       KNET_EVENT,
       KNET_EVENT_PLAYER_DASH,
       {0x1'0000'0005, 70000, 256 + 7},
       {},
       {2, 94, 5, 0, 0, 0, 0x70, 0x11, 7}},
      {"fractions truncated", KNET_EVENT, KNET_EVENT_THEME, {1.9}, {}, {2, 88, 1}},
      {"no values: no table", KNET_OPERATION, KNET_OP_START_GAME, {}, {}, {3, 200}},
      {"given tags beat the table",
       KNET_EVENT,
       KNET_EVENT_THEME,
       {258},
       KnetTags{KNET_U16},
       {2, 88, 2, 1}},
      {"acknowledgement has no code",
       KNET_ACK,
       0,
       {0x01020304},
       KnetTags{KNET_U32},
       {6, 4, 3, 2, 1}},
      {"missing values are 0", KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {1}, {}, {4, 255, 1, 0}},
      {"u32 list after its count",
       KNET_ENTITY,
       0,
       {2, 7, 8, 9},
       KnetTags{KNET_U8, KNET_U32_LIST, KNET_U8},
       {5, 0, 2, 7, 0, 0, 0, 8, 0, 0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Buffer b;
    knet_write_message(b, c.type, c.code, c.values, c.tags);
    EXPECT_EQ(Bytes(b, b.tell()), c.bytes);
  }
}

TEST(KnetProtocol, QueuesConcatAndErase) {
  eng::World w;
  eng::World::Scope s(w);
  eng::Buffer q = knet_buffer_create(8);
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE);
  eng::Buffer src;
  for (int i = 0; i < 5; ++i) src.WriteU8(static_cast<std::uint8_t>(10 + i));
  bytes_concat(src, q);
  EXPECT_EQ(q.tell(), 11u);
  EXPECT_EQ(q.size(), 16u);  // 8 doubled once
  EXPECT_TRUE(w.log().Contains("****** resizing buffer to 16"));
  EXPECT_EQ(q.PeekU8(10), 14);
  bytes_erase(q, KNET_HEADER_SIZE);
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE);
  EXPECT_EQ(q.PeekU8(6), 0);
}

// Packets parsed as the host would, heard by a recorder.
struct ParseCase {
  const char* name;
  std::vector<int> bytes;                   // after the 6-byte header
  std::vector<std::pair<int, int>> raised;  // (type, code) in order
  std::vector<std::vector<double>> values;  // per raised message
};

eng::BufferRef Packet(const std::vector<int>& body, std::uint32_t ts = 1234, int ack = 0) {
  auto b = std::make_shared<eng::Buffer>();
  b->WriteU32(ts);
  b->WriteU16(static_cast<std::uint16_t>(ack));
  for (int v : body) b->WriteU8(static_cast<std::uint8_t>(v));
  b->Seek(0);
  return b;
}

TEST(KnetProtocol, ParseEdgeCases) {
  const ParseCase cases[] = {
      {"header only", {}, {}, {}},
      {"two messages in order", {2, 88, 1, 3, 197, 2}, {{2, 88}, {3, 197}}, {{1}, {2}}},
      {"last parameter cut short", {2, 100, 9, 0, 0, 0, 5}, {{2, 100}}, {{9, 0, 0}}},
      {"cut inside the first field", {2, 100, 9, 0}, {{2, 100}}, {{0, 0, 0}}},
      {"one stray byte is ignored", {2, 88, 1, 7}, {{2, 88}}, {{1}}},
      {"unknown code: no values", {2, 101, 3, 197, 4}, {{2, 101}, {3, 197}}, {{}, {4}}},
      {"type 0 is raised and ends the packet", {0, 0, 2, 88, 1}, {{0, 0}}, {{}}},
      {"acknowledgement is read, not raised", {6, 1, 2, 3, 4, 2, 88, 1}, {{2, 88}}, {{1}}},
      {"cut acknowledgement ends the packet", {6, 1, 2}, {}, {}},
      {"relay request: read past, never raised", {3, 253, 88, 3, 1, 2, 88, 0}, {{2, 88}}, {{0}}},
      {"relay request target 0", {3, 253, 100, 0, 1, 0, 0, 0, 2, 0, 3, 2, 88, 5}, {{2, 88}}, {{5}}},
      {"relay of a code without table", {3, 253, 101, 2, 2, 88, 5}, {{2, 88}}, {{5}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    eng::World::Scope s(w);
    auto* rec = w.Create<oLinkRecorder>();
    auto packet = Packet(c.bytes);
    knet_receive(3, packet, packet->size(), true);
    ASSERT_EQ(rec->heard.size(), c.raised.size());
    for (std::size_t i = 0; i < c.raised.size(); ++i) {
      const Heard& h = rec->heard[i];
      EXPECT_TRUE(h.on_server);
      EXPECT_EQ(h.id, c.raised[i].first);
      EXPECT_EQ(h.code, c.raised[i].second);
      EXPECT_EQ(h.values, c.values[i]);
      EXPECT_EQ(h.socket, 3);
      EXPECT_EQ(h.timestamp, 1234);
    }
  }
}

TEST(KnetProtocol, ShortArrivalsArePings) {
  eng::World w;
  eng::World::Scope s(w);
  auto* rec = w.Create<oLinkRecorder>();
  for (std::size_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    auto b = std::make_shared<eng::Buffer>(n);
    b->PokeU8(0, 2);
    knet_receive(0, b, n, false);
  }
  EXPECT_TRUE(rec->heard.empty());
}

TEST(KnetProtocol, ParseReportsWhatItRead) {
  eng::World w;
  eng::World::Scope s(w);
  auto packet = Packet({6, 0, 0, 0, 0, 3, 253, 88, 3, 1, 9});
  packet->Seek(KNET_HEADER_SIZE);
  const std::size_t n = packet->size();
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, true), KNET_ACK);
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, true), KNET_EVENT);
  EXPECT_EQ(packet->tell(), n - 1);
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, true), -1);
}

TEST(KnetProtocol, NeedAckFlagQueuesAnAcknowledgement) {
  eng::World w;
  eng::World::Scope s(w);
  oKVL_GameClient* c = knet_start_client("127.0.0.2");  // no socket: it only queues
  auto packet = Packet({2, 88, 1}, 0x0A0B0C0D, 1);
  knet_receive(c->game_socket, packet, packet->size(), false);
  ASSERT_EQ(c->data_buffer.tell(), 11u);
  std::vector<int> tail;
  for (std::size_t i = 6; i < 11; ++i) tail.push_back(c->data_buffer.PeekU8(i));
  EXPECT_EQ(tail, (std::vector<int>{6, 0x0D, 0x0C, 0x0B, 0x0A}));
}

}  // namespace
