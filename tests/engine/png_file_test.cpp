/*
 * Writes pixel buffers as PNG files and decodes them with SDL_image, so the encoder is judged by
 * an independent reader. Pixels are 32-bit words with alpha in the top byte, stored row by row
 * without padding. Dimensions that do not fit the buffer must yield neither bytes nor a file.
 */
#include "engine/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace {

TEST(PngFile, AnImageLibraryReadsThePixelsBack) {
  struct Case {
    const char* name;
    int w, h;
  };
  // Every alpha comes back as it was, and so do colours under transparent pixels.
  const Case cases[] = {{"one pixel", 1, 1}, {"a row", 5, 1}, {"a picture", 200, 100}};
  TempDir dir;
  eng::FileOps ops;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(c.w) * c.h);
    // As 37 is odd, any 256 pixels in a row take every alpha value once, which the 20000-pixel
    // picture covers many times over.
    for (std::size_t i = 0; i < px.size(); ++i)
      px[i] = (static_cast<std::uint32_t>(i * 37 % 256) << 24) |
              static_cast<std::uint32_t>(i * 2654435761u & 0xFFFFFF);
    const auto file = dir.path() / "p.png";
    ASSERT_TRUE(eng::WritePngFile(ops, file, px, c.w, c.h).ok());
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks its own surface format; converting to ARGB8888 gives the packing of px, so
    // whole words can be compared.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, c.w);
    ASSERT_EQ(s->h, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // The pitch counts bytes and may exceed four times the width, so the row start is found in
        // bytes before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        ASSERT_EQ(row[x], px[static_cast<std::size_t>(y) * c.w + x]) << x << "," << y;
      }
    SDL_FreeSurface(s);
  }
}

TEST(PngFile, SizesThatDoNotMatchThePixelsWriteNothing) {
  TempDir dir;
  eng::FileOps ops;
  EXPECT_TRUE(eng::EncodePng({}, 0, 0).empty());
  EXPECT_TRUE(eng::EncodePng(std::vector<std::uint32_t>(3), 2, 2).empty());
  // Here -2 * -2 is 4 and matches the pixel count, so comparing the product alone would let it
  // through.
  EXPECT_TRUE(eng::EncodePng(std::vector<std::uint32_t>(4), -2, -2).empty());
  EXPECT_FALSE(eng::WritePngFile(ops, dir.path() / "x.png", {}, 1, 1).ok());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

}  // namespace
