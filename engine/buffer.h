// Little-endian byte buffer with a read/write position. Reads that would run
// past the end return 0 (or an empty text), leave the position at the end and
// set the overrun flag, so a parser can stop cleanly instead of reading beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Buffer {
 public:
  enum class Kind {
    kGrow,   // writes past the end enlarge the buffer
    kFixed,  // writes past the end are dropped and set the overrun flag
  };

  explicit Buffer(std::size_t size = 0, Kind kind = Kind::kGrow);
  static Buffer FromBytes(const void* data, std::size_t size, Kind kind = Kind::kGrow);

  std::size_t size() const { return bytes_.size(); }
  std::size_t tell() const { return pos_; }
  Kind kind() const { return kind_; }
  // Clamped to [0, size].
  void Seek(std::size_t pos);
  void Resize(std::size_t size);
  std::size_t remaining() const { return bytes_.size() - pos_; }

  // Set when a read or a fixed-size write ran past the end; sticky until cleared.
  bool overrun() const { return overrun_; }
  void ClearOverrun() { overrun_ = false; }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  void WriteU8(std::uint8_t v);
  void WriteU16(std::uint16_t v);
  void WriteU32(std::uint32_t v);
  void WriteF32(float v);
  // The text and its NUL terminator.
  void WriteString(std::string_view s);
  void WriteBytes(const void* data, std::size_t n);

  std::uint8_t ReadU8();
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  float ReadF32();
  // Up to the next NUL (consumed). A text with no NUL before the end is an
  // overrun: the rest is returned and the position left at the end.
  std::string ReadString();
  // True and n bytes copied out, or false (overrun) with nothing read.
  bool ReadBytes(void* out, std::size_t n);

  // Reads and writes at an offset without moving the position; out of range
  // peeks give 0 and out of range pokes are ignored.
  std::uint8_t PeekU8(std::size_t offset) const;
  void PokeU8(std::size_t offset, std::uint8_t v);

  // Copies n bytes starting at src_offset of src into this buffer at its
  // position (growing a growable buffer), and advances the position.
  void CopyFrom(const Buffer& src, std::size_t src_offset, std::size_t n);
  // Zeroes from offset to the end.
  void ZeroFrom(std::size_t offset);

 private:
  bool Reserve(std::size_t n);  // room for n bytes at pos_
  bool CanRead(std::size_t n);

  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  Kind kind_;
  bool overrun_ = false;
};

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(const void* data, std::size_t size);
inline std::string Base64Encode(std::string_view s) {
  return Base64Encode(s.data(), s.size());
}
// False on a character outside the alphabet or a bad length or padding.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace eng
