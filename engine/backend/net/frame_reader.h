// Cuts a TCP byte stream into packets: each frame is a u32 little-endian
// length followed by that many bytes. A length above kMaxPacket breaks the
// stream for good (the link must end); nothing is read past what was fed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sockets.h"

namespace eng {

class FrameReader {
 public:
  void Feed(const std::uint8_t* data, std::size_t n) {
    bytes_.insert(bytes_.end(), data, data + n);
  }
  // Calls fn(packet, size) for each whole frame fed so far, in order. False
  // once the stream is broken.
  template <class F>
  bool Drain(F&& fn) {
    std::size_t off = 0;
    while (!broken_ && bytes_.size() - off >= 4) {
      const std::uint8_t* p = bytes_.data() + off;
      const std::uint32_t len =
          p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
      if (len > kMaxPacket) {
        broken_ = true;
        break;
      }
      if (bytes_.size() - off - 4 < len) break;
      fn(p + 4, static_cast<std::size_t>(len));
      off += 4 + len;
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(off));
    if (broken_) bytes_.clear();
    return !broken_;
  }
  bool broken() const { return broken_; }
  void Clear() {
    bytes_.clear();
    broken_ = false;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  bool broken_ = false;
};

// Appends the frame of one packet.
inline void AppendFrame(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t n) {
  const auto len = static_cast<std::uint32_t>(n);
  const std::uint8_t head[4] = {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                                static_cast<std::uint8_t>(len >> 16),
                                static_cast<std::uint8_t>(len >> 24)};
  out.insert(out.end(), head, head + 4);
  out.insert(out.end(), data, data + n);
}

}  // namespace eng
