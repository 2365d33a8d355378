/*
 * Takes join texts through the QR writer in both directions: PNG files written through the file
 * layer must decode to the same text, and the picture in memory must have the pixel layout that
 * scanners rely on. The last test tells the writer's two failure codes apart, one for a text that
 * cannot be encoded and one for a path that cannot be saved.
 */
#include "services/kvl_qr_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/qr_read.h"
#include "support/temp_dir.h"

namespace {

TEST(QrWriter, APhoneCameraReadsTheJoinCodesBack) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"a host alone", "kvl-ruq://127.0.0.2/team=7"},
      {"a client shows its host and the whole team", "kvl-ruq://192.168.1.20/team=12,3,68,1"},
      {"no address known", "https://example.org/ruq/team=5"},
      {"a long text", std::string("kvl-ruq://10.0.0.1/team=") + std::string(300, '1')},
  };
  TempDir dir;
  eng::FileOps ops;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name is the same for each case, so a write must replace the picture before it, or the
    // old text would be read back.
    const std::filesystem::path file = dir.path() / "temp_qrcode.png";
    ASSERT_EQ(kvl_qr_write_png(ops, c.text, file), QR_WRITE_OK);
    const std::vector<std::string> read = ReadQrCodes(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], c.text);
  }
}

TEST(QrWriter, BlackModulesOnOpaqueWhiteInsideAQuietZone) {
  std::optional<QrPicture> pic = kvl_qr_picture("kvl-ruq://127.0.0.2/team=7");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, pic->height);
  EXPECT_EQ(pic->width % QR_MODULE_PIXELS, 0);
  const int quiet = QR_QUIET_MODULES * QR_MODULE_PIXELS;
  auto at = [&](int x, int y) { return pic->argb[static_cast<std::size_t>(y) * pic->width + x]; };
  for (std::uint32_t p : pic->argb) ASSERT_TRUE(p == 0xFF000000u || p == 0xFFFFFFFFu);
  // One index walks rows and columns alike because the picture is square. The checks touch the
  // last quiet lines at the top and left and the first quiet row at the bottom.
  for (int i = 0; i < pic->width; ++i) {
    ASSERT_EQ(at(i, quiet - 1), 0xFFFFFFFFu);
    ASSERT_EQ(at(quiet - 1, i), 0xFFFFFFFFu);
    ASSERT_EQ(at(i, pic->height - quiet), 0xFFFFFFFFu);
  }
  // The top-left finder's outer ring starts right after the quiet zone,
  // each module a whole square of pixels.
  for (int y = quiet; y < quiet + QR_MODULE_PIXELS; ++y)
    for (int x = quiet; x < quiet + 7 * QR_MODULE_PIXELS; ++x) ASSERT_EQ(at(x, y), 0xFF000000u);
}

TEST(QrWriter, ATextItCannotEncodeWritesNoFile) {
  TempDir dir;
  eng::FileOps ops;
  const std::filesystem::path file = dir.path() / "temp_qrcode.png";
  // Lower-case letters need byte mode, where even the largest QR symbol holds under 3000 bytes, so
  // 8000 cannot fit.
  EXPECT_EQ(kvl_qr_write_png(ops, std::string(8000, 'x'), file), QR_WRITE_CANNOT_ENCODE);
  EXPECT_EQ(kvl_qr_write_png(ops, "", file), QR_WRITE_CANNOT_ENCODE);
  EXPECT_FALSE(std::filesystem::exists(file));
  // A folder that is a file cannot be written into.
  ASSERT_TRUE(eng::WriteFileAtomic(ops, dir.path() / "blocker", "x").ok());
  EXPECT_EQ(kvl_qr_write_png(ops, "kvl-ruq://x/team=1", dir.path() / "blocker" / "q.png"),
            QR_WRITE_CANNOT_SAVE);
}

}  // namespace
