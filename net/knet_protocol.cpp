/*
 * Turns lists of numbers into message bytes and back, guided by tag lists instead of any marking
 * in the data. The static rows are indexed once by type and code; the writer takes its tags from
 * that index unless the caller hands over its own. Writer and reader both carry the last number
 * over to the next tag, because a list's length is the value before it. A queue starts with its
 * header, and messages are then appended at the position.
 */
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

// The lookup keeps pointers to the tag lists in here, so the vector must never change after it is
// built.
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
    // Nothing checks these indexes: a new row needs a type of at most 4 and a code within 0..255.
    // Of two rows with the same pair, the later one would win.
    for (const TableRow& r : Rows()) l[r.type][r.code] = &r.tags;
    return l;
  }();
  return lookup;
}

// A value as the unsigned number of the field's width: truncated toward
// zero, then cut to the low bits. NaN and infinities travel as 0.
std::uint64_t ToField(double v) {
  if (!std::isfinite(v)) return 0;
  // Just below 2^63 (about 9.22e18), so the conversion to a signed 64-bit integer stays defined.
  // Going through the signed type lets negatives wrap: -1.7 becomes -1, which a u16 field sends as
  // 65535, while 300.9 in a u8 becomes 300 and then 44.
  constexpr double kLimit = 9.2e18;
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
}

// The length of a list from the value before it: a whole number, none for
// anything that is not one.
std::uint64_t ListCount(double v) {
  // Written as a negated comparison so that NaN, which fails every comparison, also counts as 0.
  if (!(v >= 0)) return 0;
  return v < 4294967295.0 ? static_cast<std::uint64_t>(v) : 4294967295u;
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
  // The code indexes a 256-entry array below, so it is bounded before the type is looked at.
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
  // The time stamp is cut to its low 32 bits and so wraps around; without a current world it is 0.
  // The 1 after it is the need-ack flag, set from the start.
  b.WriteU32(w ? static_cast<std::uint32_t>(ToField(knet_current_time(*w))) : 0);
  b.WriteU16(1);
  return b;
}

eng::Buffer& bytes_concat(const eng::Buffer& src, eng::Buffer& dst) {
  const std::size_t n = src.tell();
  if (n == 0) return dst;
  std::size_t size = dst.size();
  while (size < dst.tell() + n) {
    // With dst at position 500 of 512 and 600 bytes to add, 1100 are needed, so the size goes to
    // 1024 and then 2048. An empty buffer starts at 1, since doubling 0 would loop forever.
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
  // Running out of values yields zeros instead of stopping, so the byte layout still follows the
  // tags.
  auto next = [&]() -> double { return i < values.size() ? values[i++] : (++i, 0.0); };
  // The count of a list is the value as it went out, cut to its field: that
  // is what the receiver will read it as.
  std::uint64_t last = 0;
  for (int tag : tags) {
    switch (tag) {
      case KNET_U8:
        last = ToField(next()) & 0xFFu;
        out.WriteU8(static_cast<std::uint8_t>(last));
        break;
      case KNET_U16:
        last = ToField(next()) & 0xFFFFu;
        out.WriteU16(static_cast<std::uint16_t>(last));
        break;
      case KNET_U32:
        last = ToField(next()) & 0xFFFFFFFFu;
        out.WriteU32(static_cast<std::uint32_t>(last));
        break;
      case KNET_F32: {
        const float f = static_cast<float>(next());
        out.WriteF32(f);
        // Counted from the narrowed float, not the original double, because the float is what the
        // receiver gets; 2.9 announces two entries.
        last = ListCount(f);
        break;
      }
      case KNET_U32_LIST:
        // Tags {U8, U32_LIST} with values {2, 10, 20} write one byte and two u32. `last` is left
        // alone here, so a second list directly after this one would have the same length; the
        // reader does likewise.
        for (std::uint64_t k = 0; k < last; ++k)
          out.WriteU32(static_cast<std::uint32_t>(ToField(next())));
        break;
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
  // Tags that are passed in are written in full, with zeros for missing values. Without them, an
  // empty value list ends the message after its code, even if the table has a row for it.
  if (tags)
    use = &*tags;
  else if (!values.empty())
    use = knet_get_param_types(type, code);
  if (use) knet_write_values(queue, *use, values);
}

bool knet_read_tagged(eng::Buffer& in, std::size_t size, const KnetTags& tags, KnetValues* out) {
  // The caller's size is capped by the buffer's own, so a wrong packet length cannot lead past the
  // end.
  size = std::min(size, in.size());
  // A position already beyond `size` counts as nothing left; the plain unsigned subtraction would
  // wrap to a huge number.
  auto left = [&]() -> std::size_t { return in.tell() > size ? 0 : size - in.tell(); };
  double last = 0;
  for (int tag : tags) {
    if (tag == KNET_U32_LIST) {
      // A count can claim more than the packet holds: it is checked against
      // the bytes left before anything is read or kept.
      const std::uint64_t count = ListCount(last);
      // With 10 bytes left at most two entries fit, so a count of 3 fails here with the position
      // still at the start of the list.
      if (count > left() / 4) return false;
      if (!out) {
        in.Seek(in.tell() + count * 4);
        continue;
      }
      for (std::size_t k = 0; k < count; ++k) out->push_back(in.ReadU32());
      continue;
    }
    const std::size_t width = knet_tag_width(tag);
    // A width of 0 means a text or an unknown tag, whose length cannot be known, so the rest of
    // the message cannot be read either.
    if (width == 0 || left() < width) return false;
    switch (tag) {
      case KNET_U8:
        last = in.ReadU8();
        break;
      case KNET_U16:
        last = in.ReadU16();
        break;
      case KNET_U32:
        last = in.ReadU32();
        break;
      case KNET_F32:
        last = in.ReadF32();
        break;
    }
    if (out) out->push_back(last);
  }
  return true;
}

bool knet_read_values(eng::Buffer& in, std::size_t size, const KnetTags& tags, KnetValues& out) {
  out.clear();
  const bool whole = knet_read_tagged(in, size, tags, &out);
  // Tags {U8, U16, U16} with 3 bytes left give two values and a padded 0, and the result is false.
  // The padding lets callers index by tag without checking the size; lists may already have made
  // `out` longer than the tags.
  if (out.size() < tags.size()) out.resize(tags.size(), 0.0);
  return whole;
}
