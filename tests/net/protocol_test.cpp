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
using linktest::Packet;

// Peeks from index 0 and leaves the buffer's position alone, so callers can pass b.tell() as the
// length and go on using the buffer.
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
  // The tags 1, 3 and 5 stand for u8, u16 and u32. Together with the code they fix a message's
  // length, so a changed entry breaks the reading of whatever follows it in a packet.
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
    // The lookup returns null where there is no table. An empty list stands for that here, so the
    // two are not told apart.
    EXPECT_EQ(t ? *t : KnetTags{}, c.tags);
  }
  EXPECT_EQ(knet_msg_string(KNET_OP_RESULT), "OP_RESULT");
  // The names are padded to nine characters, the length of OP_RESULT.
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
  // Bytes are little endian and each value keeps its low bits: 70000 is 0x11170, so its u16 holds
  // 0x1170 and is written as 0x70, 0x11. With no values at all, just type and code are written; if
  // some are given, the missing ones become 0.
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
  // Of the 8 bytes, 6 are already taken by the header, so the five appended below need 11 and
  // force the buffer to grow.
  eng::Buffer q = knet_buffer_create(8);
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE);
  eng::Buffer src;
  for (int i = 0; i < 5; ++i) src.WriteU8(static_cast<std::uint8_t>(10 + i));
  bytes_concat(src, q);
  EXPECT_EQ(q.tell(), 11u);
  EXPECT_EQ(q.size(), 16u);  // 8 doubled once
  EXPECT_TRUE(w.log().Contains("****** resizing buffer to 16"));
  // The last byte of the source, 10 + 4, ends up at index 6 + 4, so growing lost nothing.
  EXPECT_EQ(q.PeekU8(10), 14);
  bytes_erase(q, KNET_HEADER_SIZE);
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE);
  // Erasing also zeroes the bytes it gives up, beyond moving the position back: index 6 held 10
  // before.
  EXPECT_EQ(q.PeekU8(6), 0);
}

TEST(KnetQueue, PacketsAreCutBetweenMessages) {
  constexpr std::size_t M = KNET_MAX_MESSAGE;
  struct Case {
    const char* name;
    std::vector<std::size_t> messages;  // their sizes, in order
    std::vector<std::size_t> packets;   // the bodies' sizes
  };
  // A packet takes whole messages up to M bytes of body. M - 10 and 10 fill it exactly; with 11
  // the sum is M + 1, so the last message moves to the next packet uncut.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"small ones share a packet", {3, 5, 7}, {15}},
      {"exactly full", {M - 10, 10}, {M}},
      {"one byte over: the last moves on", {M - 10, 11}, {M - 10, 11}},
      {"messages of the largest size", {M, M, 1}, {M, M, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    eng::World::Scope s(w);
    KnetQueue q;
    for (std::size_t size : c.messages) {
      for (std::size_t i = 0; i < size; ++i) q.buffer().WriteU8(1);
      // EndMessage marks where the queue may be cut. Bytes written without it would belong to no
      // finished message.
      ASSERT_TRUE(q.EndMessage());
    }
    std::vector<std::size_t> bodies;
    std::size_t at = KNET_HEADER_SIZE;
    // Each pair is a half-open range in the queue's buffer. The first starts behind the header,
    // which is therefore not part of a body.
    for (auto [from, to] : q.Packets()) {
      EXPECT_EQ(from, at);  // back to back, nothing left out
      bodies.push_back(to - from);
      at = to;
    }
    EXPECT_EQ(bodies, c.packets);
  }
}

TEST(KnetQueue, AnAppendedQueueKeepsItsCuts) {
  eng::World w;
  eng::World::Scope s(w);
  KnetQueue link;
  for (std::size_t i = 0; i < KNET_MAX_MESSAGE - 10; ++i) link.buffer().WriteU8(1);
  link.EndMessage();
  // Created without a header, since its content is meant to go into another queue that has one.
  KnetQueue entities(false);
  entities.Write(KNET_ENTITY, KNET_ENTITY_DESTROY, {1, 2});  // 10 bytes
  entities.Write(KNET_ENTITY, KNET_ENTITY_DESTROY, {3, 4});
  // The link holds M - 10 bytes, so the first entity message fills its packet to the brim and the
  // second needs a new one. Had the append kept no cuts, both would move on together as 20 bytes.
  link.Append(entities);
  const auto packets = link.Packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1].second - packets[1].first, 10u);
  // The range starts at a type byte, so the cuts were shifted by what the link already held.
  EXPECT_EQ(link.buffer().PeekU8(packets[1].first), KNET_ENTITY);
}

TEST(KnetQueue, AMessageLongerThanAPacketNeverEntersIt) {
  eng::World w;
  eng::World::Scope s(w);
  KnetQueue q;
  ASSERT_TRUE(q.Write(KNET_EVENT, KNET_EVENT_THEME, {1}));
  // States written piece by piece, one byte too many.
  for (std::size_t i = 0; i <= KNET_MAX_MESSAGE; ++i) q.buffer().WriteU8(9);
  EXPECT_FALSE(q.EndMessage());
  // Back to the first message, 3 bytes behind the header: the refusal removes the unfinished
  // message and keeps the ones before it.
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE + 3);
  EXPECT_TRUE(w.log().Contains("does not fit in a packet"));
  // A list of 20,000 u32 values: 80 kB.
  KnetValues list(20001, 7);
  // The first value is the count the list tag reads, followed by 20000 values of 7.
  list[0] = 20000;
  EXPECT_FALSE(q.Write(KNET_ENTITY, KNET_ENTITY_UPDATE, list, KnetTags{KNET_U32, KNET_U32_LIST}));
  EXPECT_EQ(q.tell(), KNET_HEADER_SIZE + 3);
  EXPECT_EQ(q.buffer().PeekU8(KNET_HEADER_SIZE + 3), 0);  // taken back out
  // A refused message leaves the queue usable, and the next one shares a packet with the first.
  EXPECT_TRUE(q.Write(KNET_EVENT, KNET_EVENT_THEME, {2}));
  EXPECT_EQ(q.Packets().size(), 1u);
}

// Packets parsed as the host would, heard by a recorder.
struct ParseCase {
  const char* name;
  std::vector<int> bytes;                   // after the 6-byte header
  std::vector<std::pair<int, int>> raised;  // (type, code) in order
  std::vector<std::vector<double>> values;  // per raised message
};

TEST(KnetProtocol, ParseEdgeCases) {
  // A field that is not there in full reads as 0, as do those after it, and the message is still
  // raised: in 9, 0, 0, 0, 5 the u32 is 9, but the u16 has one byte left and gives 0. A relay
  // request is skipped by the table of the code it carries, so the 7 bytes of code 100 are passed
  // over before 2, 88 is read.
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
    auto packet = Packet(c.bytes, 1234);
    // Socket 3 was not accepted here. Receive parses it all the same, because unlisted sockets are
    // turned away earlier, where arriving data events are handled.
    knet_start_server()->Receive(3, packet, packet->size());
    // Stops before the loop indexes a list that is too short.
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
  oKVL_GameClient* link = knet_start_client("127.0.0.2");
  // These are the lengths below the 6-byte header. The first byte is 2, the event type, so a
  // parser that skipped the length check would take it for a message.
  for (std::size_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    auto b = std::make_shared<eng::Buffer>(n);
    b->PokeU8(0, 2);
    link->Receive(0, b, n);
  }
  EXPECT_TRUE(rec->heard.empty());
}

TEST(KnetProtocol, ParseReportsWhatItRead) {
  eng::World w;
  eng::World::Scope s(w);
  auto packet = Packet({6, 0, 0, 0, 0, 3, 253, 88, 3, 1, 9});
  // The parser reads from the buffer's position and leaves it behind what it read, so the calls
  // below walk through the packet and depend on their order.
  packet->Seek(KNET_HEADER_SIZE);
  const std::size_t n = packet->size();
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, oKVL_GameServer::StaticType()), KNET_ACK);
  // For a relay request the result is the type of the message it carries, an event, and not
  // KNET_OPERATION.
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, oKVL_GameServer::StaticType()), KNET_EVENT);
  EXPECT_EQ(packet->tell(), n - 1);
  // One byte is left, too little for a type and a code, so there is no message to report.
  EXPECT_EQ(knet_parse_message(1, packet, n, 0, oKVL_GameServer::StaticType()), -1);
}

TEST(KnetProtocol, NeedAckFlagQueuesAnAcknowledgement) {
  eng::World w;
  eng::World::Scope s(w);
  oKVL_GameClient* c = knet_start_client("127.0.0.2");  // no socket: it only queues
  auto packet = Packet({2, 88, 1}, 0x0A0B0C0D, 1);
  c->Receive(c->socket(), packet, packet->size());
  // The header's 6 bytes, the type and a u32 make 11.
  ASSERT_EQ(c->queue().tell(), KNET_ACK_PACKET_SIZE);
  std::vector<int> tail;
  for (std::size_t i = 6; i < 11; ++i) tail.push_back(c->queue().buffer().PeekU8(i));
  // The acknowledgement sends back the packet's own time, low byte first, so the sender can tell
  // which packet is meant. No code byte stands between the type and the time.
  EXPECT_EQ(tail, (std::vector<int>{6, 0x0D, 0x0C, 0x0B, 0x0A}));
}

}  // namespace
