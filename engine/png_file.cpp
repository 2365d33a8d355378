/*
 * Encodes pixels to PNG in memory, then hands the finished bytes to the atomic file write.
 * EncodePng wraps the pixels in an SDL surface and lets SDL2_image write into a string through the
 * stream from StringSink. An empty string means failure, and WritePngFile turns it into an error
 * before any file is touched.
 */
#include "engine/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

namespace eng {

namespace {

// An SDL stream that appends what is written to a string, so that the file
// itself goes through the safe write.
SDL_RWops* StringSink(std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The string is borrowed, so it must outlive the stream.
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t n) -> size_t {
    auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
    // Stops size * n from wrapping; 0 items written tells the encoder that the write failed.
    if (size != 0 && n > std::numeric_limits<size_t>::max() / size) return 0;
    s->append(static_cast<const char*>(data), size * n);
    return n;
  };
  // Frees the stream alone; the string stays with the caller.
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

std::string EncodePng(const std::vector<std::uint32_t>& argb, int w, int h) {
  if (w <= 0 || h <= 0 || argb.size() != static_cast<std::size_t>(w) * h) return {};
  // The row pitch, w * 4, is passed as an int and must not overflow.
  if (w > std::numeric_limits<int>::max() / 4) return {};
  // The surface only borrows the pixels; SDL2_image reads them as they are.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), w, h,
                                                      32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return {};
  std::string out;
  SDL_RWops* sink = StringSink(&out);
  // The 1 makes the save call close the sink, so it is not closed here.
  const bool ok = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
  SDL_FreeSurface(s);
  // A failed save may have left part of a file in the string.
  if (!ok) out.clear();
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
