/*
 * Encodes text with libqrencode, paints the modules into an ARGB square and saves it as PNG.
 * kvl_qr_write_png builds on kvl_qr_picture and gives each failing stage its own code.
 */
#include "services/kvl_qr_writer.h"

#include <qrencode.h>

#include <memory>

#include "engine/png_file.h"

namespace {

constexpr std::uint32_t kDark = 0xFF000000u;
constexpr std::uint32_t kLight = 0xFFFFFFFFu;

// Lets the unique_ptr free the library's code on early returns too.
struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<QrPicture> kvl_qr_picture(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Version 0: the smallest that holds the text; encodeData stays in byte mode.
  std::unique_ptr<QRcode, QrFree> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M));
  if (!code || code->width <= 0) return std::nullopt;

  const int modules = code->width;
  // The quiet zone counts on both sides: 21 modules give (21 + 8) * 4 = 116 pixels.
  const int side = (modules + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
  QrPicture pic;
  pic.width = pic.height = side;
  // Starting all light leaves only dark modules to paint.
  pic.argb.assign(static_cast<std::size_t>(side) * side, kLight);
  for (int my = 0; my < modules; ++my) {
    for (int mx = 0; mx < modules; ++mx) {
      // Only the lowest bit holds the colour; the others carry the library's own marks.
      if (!(code->data[my * modules + mx] & 1)) continue;
      // Module 0 starts at pixel (0 + 4) * 4 = 16.
      const int px = (mx + QR_QUIET_MODULES) * QR_MODULE_PIXELS;
      const int py = (my + QR_QUIET_MODULES) * QR_MODULE_PIXELS;
      for (int y = py; y < py + QR_MODULE_PIXELS; ++y)
        for (int x = px; x < px + QR_MODULE_PIXELS; ++x)
          pic.argb[static_cast<std::size_t>(y) * side + x] = kDark;
    }
  }
  return pic;
}

int kvl_qr_write_png(eng::FileOps& ops, const std::string& text,
                     const std::filesystem::path& path) {
  std::optional<QrPicture> pic = kvl_qr_picture(text);
  if (!pic) return QR_WRITE_CANNOT_ENCODE;
  if (!eng::WritePngFile(ops, path, pic->argb, pic->width, pic->height).ok())
    return QR_WRITE_CANNOT_SAVE;
  return QR_WRITE_OK;
}
