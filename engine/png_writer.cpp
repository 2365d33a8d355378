/*
 * Builds a PNG byte by byte, with no image or compression library. EncodePng lays the pixels out
 * as rows, ZlibStored wraps them uncompressed, and PutChunk frames each part with its length and
 * checksum. WritePngFile passes the result to WriteFileAtomic and treats an empty string as a
 * failed encode.
 */
#include "engine/png_writer.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {

// Entry n is the CRC of the single byte value n, worked out bit by bit, so that Crc can take a
// whole byte per step.
std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}

// Covers the bytes from `from` to the end. PNG's CRC starts with all bits set and is inverted at
// the end.
std::uint32_t Crc(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBe32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, because the CRC covers the type and the data but not the length field.
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  PutBe32(out, Crc(out, start));
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32.
std::string ZlibStored(const std::string& raw) {
  std::string z;
  // The zlib header: read as one 16-bit number the two bytes give 30721, a multiple of 31 as the
  // format demands.
  z.push_back(0x78);
  z.push_back(0x01);
  std::size_t pos = 0;
  // Runs at least once, so empty input still gets a final block. 70000 bytes give a block of 65535
  // with flag 0, then one of 4465 with flag 1.
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    // The length is repeated with its bits inverted: 4465 is stored as 71 11, then 8E EE.
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 runs over the raw bytes, without the block headers.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::string EncodePng(const std::vector<std::uint32_t>& argb, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  // A row's bytes must fit the header's 31 bits and our memory.
  if (static_cast<std::uint64_t>(w) * h > (1u << 26)) return {};
  if (argb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return {};

  std::string raw;
  // One filter byte per row plus four bytes per pixel: 2 x 3 pixels take 3 * (1 + 8) = 27 bytes.
  raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * static_cast<std::size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = argb[static_cast<std::size_t>(y) * w + x];
      // PNG wants red, green, blue, alpha: 0x80FF0000 becomes FF 00 00 80.
      raw.push_back(static_cast<char>(p >> 16));
      raw.push_back(static_cast<char>(p >> 8));
      raw.push_back(static_cast<char>(p));
      raw.push_back(static_cast<char>(p >> 24));
    }
  }

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  PutBe32(ihdr, static_cast<std::uint32_t>(w));
  PutBe32(ihdr, static_cast<std::uint32_t>(h));
  // The explicit 5 is needed: the text holds zero bytes and would otherwise end after the second
  // one.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", ZlibStored(raw));
  PutChunk(out, "IEND", {});
  return out;
}

WriteResult WritePngFile(FileOps& ops, const std::filesystem::path& path,
                         const std::vector<std::uint32_t>& argb, int w, int h) {
  const std::string bytes = EncodePng(argb, w, h);
  if (bytes.empty()) {
    WriteResult r;
    r.error = "no image to write";
    return r;
  }
  return WriteFileAtomic(ops, path, bytes);
}

}  // namespace eng
