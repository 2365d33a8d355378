// The game link's wire: value tags, message types and codes, their parameter
// tables, and the one encoder and bounds-checked decoder that every message
// goes through. Packet: u32 timestamp, u16 need-ack flag, then messages back
// to back; a message is u8 type, u8 code (not for acknowledgements) and its
// parameters by the table of (type, code). Nothing marks counts or lengths,
// so both ends must run these same tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/buffer.h"

// --- Value tags (shared with entity states and the discovery advert).
inline constexpr int KNET_U8 = 1;
inline constexpr int KNET_U16 = 3;
inline constexpr int KNET_U32 = 5;
inline constexpr int KNET_F32 = 8;
inline constexpr int KNET_STRING = 11;
inline constexpr int KNET_U32_LIST = 13;

using KnetTags = std::vector<int>;
using KnetValues = std::vector<double>;

// A received or configured number as a whole number in 0..max (NaN gives 0),
// so that no value from outside reaches an integer conversion out of range.
inline std::int64_t WireInt(double v, double max = 4294967295.0) {
  if (!(v > 0)) return 0;
  return static_cast<std::int64_t>(v < max ? v : max);
}

// --- Ports, channels, sockets.
inline constexpr int KNET_GAME_PORT = 52020;
inline constexpr int KNET_CHANNEL_ALL = 255;
inline constexpr int KNET_CHANNEL_ROOM = 253;
// A channel the host link makes at its creation and nothing subscribes to.
inline constexpr int KNET_CHANNEL_SPARE = 254;
// Not a list: a broadcast on it goes to the peers that play in the team
// (net/knet_team.h), as one on KNET_CHANNEL_ALL goes to every peer.
inline constexpr int KNET_CHANNEL_TEAM = 252;
// Every peer (a broadcast that excludes only a socket numbered 255, which no
// peer ever has).
inline constexpr int KNET_ALL_PEERS = -255;
// Every peer but socket 0: -0 is socket 0 itself, so a broadcast that leaves
// out peer 0 needs a value of its own (256 is never a peer socket).
inline constexpr int KNET_ALL_PEERS_BUT_0 = -256;

// --- Message types (also the event ids on the two link namespaces).
inline constexpr int KNET_STATUS = 1;
inline constexpr int KNET_EVENT = 2;
inline constexpr int KNET_OPERATION = 3;
inline constexpr int KNET_OP_RESULT = 4;
inline constexpr int KNET_ENTITY = 5;
inline constexpr int KNET_ACK = 6;

// --- Framework codes.
inline constexpr int KNET_STATUS_CONNECTED = 255;
inline constexpr int KNET_STATUS_DISCONNECTED = 254;
inline constexpr int KNET_EVENT_ROOM_ENTERED = 255;
inline constexpr int KNET_EVENT_ROOM_LEFT = 254;
inline constexpr int KNET_EVENT_ROOM_LOADING = 245;
inline constexpr int KNET_EVENT_ROOM_LOADED = 244;
inline constexpr int KNET_EVENT_TIME_RESYNC = 243;
inline constexpr int KNET_OP_JOIN = 255;
inline constexpr int KNET_OP_LEAVE = 254;
inline constexpr int KNET_OP_RAISE_EVENT = 253;
inline constexpr int KNET_OP_TIME_SYNC = 250;
inline constexpr int KNET_OP_RESULT_JOIN = 255;
inline constexpr int KNET_OP_RESULT_LEAVE = 254;
inline constexpr int KNET_OP_RESULT_RAISE_EVENT = 253;
inline constexpr int KNET_OP_RESULT_TIME_SYNC = 250;
inline constexpr int KNET_ENTITY_UPDATE = 255;
inline constexpr int KNET_ENTITY_DESTROY = 254;

// --- Game codes.
inline constexpr int KNET_EVENT_THEME = 88;
inline constexpr int KNET_EVENT_PLAYER_RESCUE = 89;
inline constexpr int KNET_EVENT_BOSS_MODE = 90;
inline constexpr int KNET_EVENT_PLAYER_ITEMS = 93;
inline constexpr int KNET_EVENT_PLAYER_DASH = 94;
inline constexpr int KNET_EVENT_COLLECTIBLE = 95;
inline constexpr int KNET_EVENT_CLOCK = 96;
inline constexpr int KNET_EVENT_PLAYER_DEATH = 97;
inline constexpr int KNET_EVENT_CODE_98 = 98;
inline constexpr int KNET_EVENT_HAMMER_HIT = 99;
inline constexpr int KNET_EVENT_COIN = 100;
inline constexpr int KNET_EVENT_LOBBY_UPDATE = 197;
inline constexpr int KNET_EVENT_PAUSE_GAME = 198;
inline constexpr int KNET_OP_TEAM_STATE = 197;
inline constexpr int KNET_OP_PAUSE_GAME = 198;
inline constexpr int KNET_OP_CHANGE_CHARACTER = 199;
inline constexpr int KNET_OP_START_GAME = 200;
inline constexpr int KNET_OP_RESULT_START_GAME = 200;

// Bytes before the first message of a packet; a ping is one byte of 255.
inline constexpr std::size_t KNET_HEADER_SIZE = 6;
inline constexpr std::uint8_t KNET_PING_BYTE = 255;
// A packet that holds one acknowledgement and nothing else: header, type,
// u32. It never asks to be acknowledged itself.
inline constexpr std::size_t KNET_ACK_PACKET_SIZE = KNET_HEADER_SIZE + 1 + 4;
// What a link's send queue starts with; it grows as messages come.
inline constexpr std::size_t KNET_QUEUE_SIZE = 512;

// The tag array of a message, or null when it has none (type 6, unknown
// types and codes). Types 1-4: codes above 200 are the framework's.
const KnetTags* knet_get_param_types(int type, int code);
// Parameter table of the entity messages: 255 and 254, else null.
const KnetTags* knet_entity_builtin(int code);
// Nine-character label of a type, for diagnostics.
std::string_view knet_msg_string(int type);
// Bytes a tag takes on the wire (0 for the variable ones).
std::size_t knet_tag_width(int tag);

// A send queue: the 6 header bytes written, position 6.
eng::Buffer knet_buffer_create(std::size_t size = KNET_QUEUE_SIZE);
// Appends src's written bytes [0, src.tell()) at dst's position; dst doubles
// until they fit, logging each doubling.
eng::Buffer& bytes_concat(const eng::Buffer& src, eng::Buffer& dst);
// Zero-fills from offset to the end and moves the position there.
void bytes_erase(eng::Buffer& buffer, std::size_t offset);
// The link writes no diagnostic log.
inline void knet_debug_message(std::string_view) {}

// Appends one message: u8 type, u8 code (not for KNET_ACK), then each value
// under its tag, truncated to the field's width as an unsigned number (the
// none sentinel -4 becomes 252 in a u8). Missing values are written as 0.
// Tags: the given ones, else the table when there are values, else none.
void knet_write_message(eng::Buffer& queue, int type, int code, const KnetValues& values,
                        const std::optional<KnetTags>& tags);
// The one encoder of tag lists: writes values[first..] under the tags; a u32
// list takes its length from the value written just before it, as cut to its
// field (what the receiver reads).
void knet_write_values(eng::Buffer& out, const KnetTags& tags, const KnetValues& values,
                       std::size_t first = 0);
// The one decoder of tag lists: appends each value under its tag to `out`
// (or only reads past it when `out` is null), a u32 list taking its length
// from the value read just before it. Nothing is read beyond `size`: false,
// with the position where it stopped, when a field or a list's length does
// not fit in what is left. Texts stop the read.
bool knet_read_tagged(eng::Buffer& in, std::size_t size, const KnetTags& tags, KnetValues* out);
// A message's parameters: one value per tag while the whole field lies within
// [pos, size); the rest stay 0. Returns false when it stopped short.
bool knet_read_values(eng::Buffer& in, std::size_t size, const KnetTags& tags, KnetValues& out);
