// Reads the QR codes in a picture file as a phone camera would: the file
// loaded through SDL_image, turned grey and handed to zbar.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <zbar.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Every code found, in zbar's order; empty when the file does not load.
inline std::vector<std::string> ReadQrCodes(const std::filesystem::path& file) {
  using namespace zbar;  // the C interface, which C++ sees in this namespace
  std::vector<std::string> found;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return found;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return found;
  const int w = s->w, h = s->h;
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
  SDL_LockSurface(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const int a = (p >> 24) & 255;
      // Transparent pixels read as white paper.
      const int r = ((p >> 16) & 255) * a / 255 + (255 - a);
      const int g = ((p >> 8) & 255) * a / 255 + (255 - a);
      const int b = (p & 255) * a / 255 + (255 - a);
      grey[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>((r * 30 + g * 59 + b * 11) / 100);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);

  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(w), static_cast<unsigned>(h));
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* sym = zbar_image_first_symbol(image); sym;
         sym = zbar_symbol_next(sym))
      found.emplace_back(zbar_symbol_get_data(sym), zbar_symbol_get_data_length(sym));
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}
