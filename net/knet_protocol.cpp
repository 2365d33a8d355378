#include "net/knet_protocol.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/world.h"
#include "net/knet_time.h"

namespace {

// One row per (type, code) that carries parameters; every other pair has none.
struct TableRow {
  int type;
  int code;
  KnetTags tags;
};

const std::vector<TableRow>& Rows() {
  constexpr int U8 = KNET_U8, U16 = KNET_U16, U32 = KNET_U32;
  static const std::vector<TableRow> rows = {
      // Framework codes (above 200). Status and event codes carry nothing.
      {KNET_OPERATION, KNET_OP_JOIN, {U8, U16, U16, U16, U16}},
      {KNET_OPERATION, KNET_OP_RAISE_EVENT, {U8, U8}},
      {KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {U8, U8}},
      {KNET_OP_RESULT, KNET_OP_RESULT_LEAVE, {U8}},
      {KNET_OP_RESULT, KNET_OP_RESULT_RAISE_EVENT, {U8, U8}},
      {KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC, {U32}},
      // Game codes (200 and below).
      {KNET_EVENT, KNET_EVENT_THEME, {U8}},
      {KNET_EVENT, KNET_EVENT_PLAYER_RESCUE, {U32, U8, U8, U16, U16, U8}},
      {KNET_EVENT, KNET_EVENT_BOSS_MODE, {U32, U32, U8, U8}},
      {KNET_EVENT, KNET_EVENT_PLAYER_ITEMS, {U8, U16, U16, U16, U16, U16}},
      {KNET_EVENT, KNET_EVENT_PLAYER_DASH, {U32, U16, U8}},
      {KNET_EVENT, KNET_EVENT_COLLECTIBLE, {U32, U16, U8, U8, U8, U8}},
      {KNET_EVENT, KNET_EVENT_CLOCK, {U32, U16, U8, U8}},
      {KNET_EVENT, KNET_EVENT_PLAYER_DEATH, {U32, U8, U8, U16, U16, U8}},
      {KNET_EVENT, KNET_EVENT_CODE_98, {U32, U16, U8, U8}},
      {KNET_EVENT, KNET_EVENT_HAMMER_HIT, {U32, U16, U8, U8}},
      {KNET_EVENT, KNET_EVENT_COIN, {U32, U16, U8}},
      {KNET_EVENT, KNET_EVENT_LOBBY_UPDATE, {U8, U8, U16, U16, U16, U16, U8, U8, U8, U8}},
      {KNET_EVENT, KNET_EVENT_PAUSE_GAME, {U8}},
      {KNET_OPERATION, KNET_OP_TEAM_STATE, {U8}},
      {KNET_OPERATION, KNET_OP_PAUSE_GAME, {U8}},
      {KNET_OPERATION, KNET_OP_CHANGE_CHARACTER, {U16}},
      {KNET_OPERATION, KNET_OP_START_GAME, {U16}},
      {KNET_OP_RESULT, KNET_OP_RESULT_START_GAME, {U8, U16}},
  };
  return rows;
}

// Index by type 1..4 and code 0..255, built once from the rows.
using Lookup = std::array<std::array<const KnetTags*, 256>, 5>;

const Lookup& Tables() {
  static const Lookup lookup = [] {
    Lookup l{};
    for (const TableRow& r : Rows()) l[r.type][r.code] = &r.tags;
    return l;
  }();
  return lookup;
}

// A value as the unsigned number of the field's width: truncated toward
// zero, then cut to the low bits. NaN and infinities travel as 0.
std::uint64_t ToField(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double kLimit = 9.2e18;
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
}

}  // namespace

const KnetTags* knet_entity_builtin(int code) {
  static const KnetTags update = {KNET_U32, KNET_U32, KNET_U16};
  static const KnetTags destroy = {KNET_U32, KNET_U32};
  if (code == KNET_ENTITY_UPDATE) return &update;
  if (code == KNET_ENTITY_DESTROY) return &destroy;
  return nullptr;
}

const KnetTags* knet_get_param_types(int type, int code) {
  if (code < 0 || code > 255) return nullptr;
  if (type == KNET_ENTITY) return knet_entity_builtin(code);
  if (type < KNET_STATUS || type > KNET_OP_RESULT) return nullptr;
  const KnetTags* tags = Tables()[type][code];
  return tags && !tags->empty() ? tags : nullptr;
}

std::string_view knet_msg_string(int type) {
  switch (type) {
    case KNET_STATUS:
      return "STATUS   ";
    case KNET_EVENT:
      return "EVENT    ";
    case KNET_OPERATION:
      return "OPERATION";
    case KNET_OP_RESULT:
      return "OP_RESULT";
    case KNET_ENTITY:
      return "ENTITY   ";
    case KNET_ACK:
      return "ACK      ";
    default:
      return "$unknown$";
  }
}

std::size_t knet_tag_width(int tag) {
  switch (tag) {
    case KNET_U8:
      return 1;
    case KNET_U16:
      return 2;
    case KNET_U32:
    case KNET_F32:
      return 4;
    default:
      return 0;
  }
}

eng::Buffer knet_buffer_create(std::size_t size) {
  eng::Buffer b(size, eng::Buffer::Kind::kGrow);
  eng::World* w = eng::World::CurrentOrNull();
  b.WriteU32(w ? static_cast<std::uint32_t>(ToField(knet_current_time(*w))) : 0);
  b.WriteU16(1);
  return b;
}

eng::Buffer& bytes_concat(const eng::Buffer& src, eng::Buffer& dst) {
  const std::size_t n = src.tell();
  if (n == 0) return dst;
  std::size_t size = dst.size();
  while (size < dst.tell() + n) {
    size = size ? size * 2 : 1;
    if (eng::World* w = eng::World::CurrentOrNull()) {
      w->log().Write("****** resizing buffer to " + std::to_string(size));
    }
  }
  if (size != dst.size()) dst.Resize(size);
  dst.CopyFrom(src, 0, n);
  return dst;
}

void bytes_erase(eng::Buffer& buffer, std::size_t offset) {
  buffer.ZeroFrom(offset);
  buffer.Seek(offset);
}

void knet_write_values(eng::Buffer& out, const KnetTags& tags, const KnetValues& values,
                       std::size_t first) {
  std::size_t i = first;
  auto next = [&]() -> double { return i < values.size() ? values[i++] : (++i, 0.0); };
  double last = 0;
  for (int tag : tags) {
    switch (tag) {
      case KNET_U8:
        out.WriteU8(static_cast<std::uint8_t>(ToField(last = next())));
        break;
      case KNET_U16:
        out.WriteU16(static_cast<std::uint16_t>(ToField(last = next())));
        break;
      case KNET_U32:
        out.WriteU32(static_cast<std::uint32_t>(ToField(last = next())));
        break;
      case KNET_F32:
        out.WriteF32(static_cast<float>(last = next()));
        break;
      case KNET_U32_LIST: {
        // The count is the value written just before; it travelled under its
        // own tag, so the list length is what the receiver will read.
        const std::uint64_t n = ToField(last) & 0xFFFFFFFFu;
        for (std::uint64_t k = 0; k < n; ++k)
          out.WriteU32(static_cast<std::uint32_t>(ToField(next())));
        break;
      }
      default:
        break;  // texts never travel in messages
    }
  }
}

void knet_write_message(eng::Buffer& queue, int type, int code, const KnetValues& values,
                        const std::optional<KnetTags>& tags) {
  queue.WriteU8(static_cast<std::uint8_t>(ToField(type)));
  if (type != KNET_ACK) queue.WriteU8(static_cast<std::uint8_t>(ToField(code)));
  const KnetTags* use = nullptr;
  if (tags)
    use = &*tags;
  else if (!values.empty())
    use = knet_get_param_types(type, code);
  if (use) knet_write_values(queue, *use, values);
}

bool knet_read_values(eng::Buffer& in, std::size_t size, const KnetTags& tags, KnetValues& out) {
  out.assign(tags.size(), 0.0);
  size = std::min(size, in.size());
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const std::size_t width = knet_tag_width(tags[k]);
    if (width == 0 || in.tell() > size || size - in.tell() < width) return false;
    switch (tags[k]) {
      case KNET_U8:
        out[k] = in.ReadU8();
        break;
      case KNET_U16:
        out[k] = in.ReadU16();
        break;
      case KNET_U32:
        out[k] = in.ReadU32();
        break;
      case KNET_F32:
        out[k] = in.ReadF32();
        break;
    }
  }
  return true;
}
