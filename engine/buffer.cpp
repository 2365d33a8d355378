/*
 * Keeps a byte array with one position shared by reads and writes, and converts between bytes and
 * Base64 text. Multi-byte writes go through WriteBytes and Reserve, which grow the array or
 * refuse, while reads first pass CanRead or, for strings, search for the NUL. The position never
 * exceeds the size, and the other size checks rely on that. To read back what was just written,
 * Seek to its start first.
 */
#include "engine/buffer.h"

#include <algorithm>
#include <cstring>

namespace eng {

Buffer::Buffer(std::size_t size, Kind kind) : bytes_(size, 0), kind_(kind) {}

Buffer Buffer::FromBytes(const void* data, std::size_t size, Kind kind) {
  Buffer b(size, kind);
  if (size > 0) std::memcpy(b.bytes_.data(), data, size);
  return b;
}

void Buffer::Seek(std::size_t pos) {
  pos_ = std::min(pos, bytes_.size());
}

// Shrinking pulls the position back to the new end; growing adds zero bytes and leaves it where it
// was.
void Buffer::Resize(std::size_t size) {
  bytes_.resize(size, 0);
  pos_ = std::min(pos_, size);
}

// A refused write is dropped whole: with 2 bytes left in a fixed buffer, a 4-byte write stores
// nothing and does not move the position.
bool Buffer::Reserve(std::size_t n) {
  if (pos_ + n <= bytes_.size()) return true;
  if (kind_ == Kind::kFixed) {
    overrun_ = true;
    return false;
  }
  bytes_.resize(pos_ + n, 0);
  return true;
}

bool Buffer::CanRead(std::size_t n) {
  // Comparing with the bytes left, rather than adding n to the position, cannot overflow for a
  // huge n.
  if (n <= bytes_.size() - pos_) return true;
  overrun_ = true;
  pos_ = bytes_.size();
  return false;
}

void Buffer::WriteBytes(const void* data, std::size_t n) {
  // An empty write returns before memcpy, so its data pointer may be null.
  if (n == 0 || !Reserve(n)) return;
  std::memcpy(bytes_.data() + pos_, data, n);
  pos_ += n;
}

void Buffer::WriteU8(std::uint8_t v) {
  WriteBytes(&v, 1);
}

void Buffer::WriteU16(std::uint16_t v) {
  // Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
  std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  WriteBytes(b, 2);
}

void Buffer::WriteU32(std::uint32_t v) {
  std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                       static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  WriteBytes(b, 4);
}

void Buffer::WriteF32(float v) {
  std::uint32_t u;
  // Copies the float's bits unchanged into an integer, so it gets the same byte order as WriteU32.
  std::memcpy(&u, &v, 4);
  WriteU32(u);
}

void Buffer::WriteString(std::string_view s) {
  WriteBytes(s.data(), s.size());
  WriteU8(0);
}

std::uint8_t Buffer::ReadU8() {
  if (!CanRead(1)) return 0;
  return bytes_[pos_++];
}

std::uint16_t Buffer::ReadU16() {
  if (!CanRead(2)) return 0;
  std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t Buffer::ReadU32() {
  if (!CanRead(4)) return 0;
  std::uint32_t v = 0;
  // Starts at the highest byte, stored last, and shifts it up as the lower ones join.
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
  pos_ += 4;
  return v;
}

float Buffer::ReadF32() {
  if (!CanRead(4)) return 0;
  std::uint32_t u = ReadU32();
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

std::string Buffer::ReadString() {
  auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
  auto nul = std::find(begin, bytes_.end(), std::uint8_t{0});
  std::string s(begin, nul);
  // Starting at the very end also lands here, so an empty result with the overrun flag differs
  // from a stored empty text.
  if (nul == bytes_.end()) {
    overrun_ = true;
    pos_ = bytes_.size();
  } else {
    pos_ = static_cast<std::size_t>(nul - bytes_.begin()) + 1;
  }
  return s;
}

bool Buffer::ReadBytes(void* out, std::size_t n) {
  if (!CanRead(n)) return false;
  if (n > 0) std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
  return true;
}

std::uint8_t Buffer::PeekU8(std::size_t offset) const {
  return offset < bytes_.size() ? bytes_[offset] : 0;
}

void Buffer::PokeU8(std::size_t offset, std::uint8_t v) {
  if (offset < bytes_.size()) bytes_[offset] = v;
}

// Clamps to what src holds: asking for 5 bytes at offset 8 of a 10-byte source copies 2. A short
// source does not set the overrun flag.
void Buffer::CopyFrom(const Buffer& src, std::size_t src_offset, std::size_t n) {
  if (src_offset >= src.size()) return;
  n = std::min(n, src.size() - src_offset);
  WriteBytes(src.data() + src_offset, n);
}

void Buffer::ZeroFrom(std::size_t offset) {
  if (offset < bytes_.size())
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), bytes_.end(), 0);
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    // Packs up to three bytes into 24 bits and cuts them into four 6-bit indexes. The single byte
    // "M" (77) gives indexes 19 and 16, so "TQ==".
    std::uint32_t n = static_cast<std::uint32_t>(p[i]) << 16;
    if (i + 1 < size) n |= static_cast<std::uint32_t>(p[i + 1]) << 8;
    if (i + 2 < size) n |= p[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Empty text succeeds with empty output. On failure out may already hold the groups decoded so
// far, so use it only when the result is true.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    int q[4];
    for (int j = 0; j < 4; ++j) {
      char c = text[i + j];
      // Padding counts only in the last two places of the final group; elsewhere "=" reaches
      // DecodeChar and fails.
      if (c == '=' && last && j >= 2) {
        q[j] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return false;  // data after padding
      q[j] = DecodeChar(c);
      if (q[j] < 0) return false;
    }
    std::uint32_t n = (q[0] << 18) | (q[1] << 12) | (q[2] << 6) | q[3];
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    // Each "=" removes one output byte, so a group yields three, two or one.
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return true;
}

}  // namespace eng
