#include "core/rc4.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

eng::Buffer& rc4(eng::Buffer& buffer, std::string_view key, std::size_t offset,
                 std::size_t length) {
  const std::size_t size = buffer.size();
  if (key.empty() || offset >= size) return buffer;
  if (length > size - offset) length = size - offset;

  std::array<std::uint8_t, 256> s;
  for (int k = 0; k < 256; ++k) s[k] = static_cast<std::uint8_t>(k);
  // The stored files were made with this schedule: byte (i mod L) - 1 counted
  // from 0, with position 0 standing for the first byte. It differs from the
  // published one, and changing it would make every existing save unreadable.
  const std::size_t len = key.size();
  unsigned j = 0;
  for (unsigned i = 0; i < 256; ++i) {
    std::size_t pos = i % len;
    std::size_t kb = pos == 0 ? 0 : pos - 1;
    j = (j + s[i] + static_cast<std::uint8_t>(key[kb])) & 255;
    std::swap(s[i], s[j]);
  }

  std::uint8_t* data = buffer.data() + offset;
  unsigned i = 0;
  j = 0;
  for (std::size_t n = 0; n < length; ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 255];
  }
  return buffer;
}

std::string rc4_encode_string(std::string_view text, std::string_view key) {
  eng::Buffer b;
  b.WriteString(text);  // with its terminating zero, which is enciphered too
  rc4(b, key, 0, b.size());
  return eng::Base64Encode(b.data(), text.size());
}

std::string rc4_decode_string(std::string_view base64, std::string_view key) {
  std::vector<std::uint8_t> bytes;
  if (!eng::Base64Decode(base64, bytes)) return {};
  eng::Buffer b = eng::Buffer::FromBytes(bytes.data(), bytes.size());
  rc4(b, key, 0, b.size());
  std::string out;
  for (std::uint8_t c : b.bytes()) {
    if (c == 0) break;
    out += static_cast<char>(c);
  }
  return out;
}
