// Arbitrary bytes fed to the TCP frame reader in arbitrary pieces: every
// packet it gives lies within what was fed and within the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/backend/net/frame_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  eng::FrameReader reader;
  std::size_t total = 0;
  for (std::size_t off = 1; off < size; off += piece) {
    const std::size_t n = off + piece <= size ? piece : size - off;
    reader.Feed(data + off, n);
    total += n;
    std::size_t taken = 0;
    const bool ok = reader.Drain([&](const std::uint8_t* p, std::size_t len) {
      if (len > eng::kMaxPacket) std::abort();
      volatile std::uint8_t sink = 0;
      for (std::size_t i = 0; i < len; ++i) sink = sink ^ p[i];
      taken += len + 4;
    });
    if (taken > total) std::abort();
    if (!ok) break;
  }
  return 0;
}
