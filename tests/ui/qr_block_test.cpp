/*
 * Creates QR blocks in a world with its own temporary data folder and checks four things against
 * each other: the join text, the picture file, the loaded sprite and the log. The address and team
 * functions are hooked in before the block is created, because the block writes and loads its
 * picture during creation and the checks follow without a frame being run. Where no picture can be
 * made, the sprite has to stay KVL_NONE. The last test covers a separate block that draws a fixed
 * example address.
 */
#include "ui/Display_Block_qrcode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/world.h"
#include "services/kvl_qr_writer.h"
#include "support/qr_read.h"
#include "support/recording_graphics.h"
#include "support/temp_dir.h"
#include "support/widget_device.h"
#include "ui/Display_Block_ip.h"
#include "ui/coop_links.h"
#include "ui/ui_element_fn.h"

namespace {

// Loads picture files as the window's renderer does.
class LoadingGraphics : public RecordingGraphics {
 protected:
  // A file that does not load gives an empty vector and leaves w and h unwritten, so the sizes
  // mean something only when pixels come back.
  std::vector<std::uint32_t> DoLoadImage(const std::string& path, int* w, int* h) override {
    std::vector<std::uint32_t> px;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return px;
    // Whatever format the file had, each pixel is now one 32-bit value, which is what allows the
    // rows to be read as uint32_t.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    *w = s->w;
    *h = s->h;
    // Rows are copied one by one because pitch, the length of a stored row in bytes, can exceed w
    // * 4. A single copy of the whole block would then mix padding into the picture.
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
      px.insert(px.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return px;
  }
};

// The order of the two fields matters: members are built top down and destroyed bottom up, so the
// scope opens on a finished world and closes before that world goes.
struct QrDevice {
  explicit QrDevice(eng::OsType os, std::filesystem::path data)
      : world(Options(os, data)), scope(world) {
    world.set_graphics(std::make_unique<LoadingGraphics>());
  }
  static eng::WorldOptions Options(eng::OsType os, std::filesystem::path data) {
    eng::WorldOptions o;
    o.os_type = os;
    o.data_dir = std::move(data);
    return o;
  }
  eng::World world;
  eng::World::Scope scope;
};

// The host's address wins when there is one, the own address is used otherwise, and the web base
// is left for when neither is known. Team numbers keep their given order: {7, 3} ends in team=7,3.
TEST(JoinCode, TheTextNamesTheHostAndTheWholeTeam) {
  struct Case {
    const char* name;
    std::string own, host;
    std::vector<int> team;
    std::string expect;
  };
  const Case cases[] = {
      {"a host alone", "127.0.0.2", "", {7}, "kvl-ruq://127.0.0.2/team=7"},
      {"a host whose own address is the team's",
       "127.0.0.2",
       "127.0.0.2",
       {7, 3},
       "kvl-ruq://127.0.0.2/team=7,3"},
      {"a client shows its host and the whole team",
       "127.0.0.3",
       "127.0.0.2",
       {7, 12, 68},
       "kvl-ruq://127.0.0.2/team=7,12,68"},
      {"a client that does not know its own address",
       "",
       "127.0.0.2",
       {7, 12},
       "kvl-ruq://127.0.0.2/team=7,12"},
      {"no address at all", "", "", {5}, "https://kavel.example/ruq/team=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qr_join_code_text(c.own, c.host, c.team, "https://kavel.example/ruq"), c.expect);
  }
}

TEST(JoinCode, TheBlockWritesAPictureACameraReadsAndLogsItsSize) {
  struct Case {
    const char* name;
    eng::OsType os;
  };
  const Case cases[] = {{"linux", eng::OsType::kLinux},
                        {"macos", eng::OsType::kMacos},
                        {"windows", eng::OsType::kWindows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    QrDevice d(c.os, dir.path());
    // Own and host address differ, so the expected text comes out right only if the block prefers
    // the host's.
    d.world.Get<JoinCodeSource>().own_ip = [] { return std::string("127.0.0.3"); };
    CoopLinks& team = d.world.Get<CoopLinks>();
    team.host_ip = [] { return std::string("127.0.0.2"); };
    team.team_sprites = [] { return std::vector<int>{7, 12}; };
    auto* block = d.world.Create<Display_Block_qrcode>();
    EXPECT_EQ(block->qr_text, "kvl-ruq://127.0.0.2/team=7,12");
    const auto file = dir.path() / "temp_qrcode.png";
    const std::vector<std::string> read = ReadQrCodes(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], block->qr_text);
    ASSERT_NE(block->qr_sprite, KVL_NONE);
    // The code is square, so the one measured width also stands for the height in the log text.
    const int side = d.world.graphics().SpriteWidth(block->qr_sprite);
    EXPECT_EQ(block->qr_width, side);
    EXPECT_TRUE(d.world.log().Contains("Got QR Code :: " + std::to_string(side) + "x" +
                                       std::to_string(side)));
  }
}

TEST(JoinCode, AFailedWriteLogsItAndKeepsThePlaceholder) {
  struct Case {
    const char* name;
    eng::OsType os;
    std::string own_ip;
    const char* sep;
    int result;
  };
  const Case cases[] = {
      // Too long for any QR code.
      {"a text it cannot encode", eng::OsType::kLinux, std::string(5000, '1'), " -- ",
       QR_WRITE_CANNOT_ENCODE},
      {"a folder it cannot write", eng::OsType::kLinux, "127.0.0.2", " -- ", QR_WRITE_CANNOT_SAVE},
      {"windows words it its own way", eng::OsType::kWindows, "127.0.0.2", " oo ",
       QR_WRITE_CANNOT_SAVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A data folder below a file cannot be made.
    eng::FileOps ops;
    ASSERT_TRUE(eng::WriteFileAtomic(ops, dir.path() / "blocker", "x").ok());
    const auto missing = dir.path() / "blocker" / "folder";
    // The over-long text gets the impossible folder too, yet it expects QR_WRITE_CANNOT_ENCODE:
    // encoding has to fail before saving is tried.
    QrDevice d(c.os, missing);
    const std::string own = c.own_ip;
    d.world.Get<JoinCodeSource>().own_ip = [own] { return own; };
    auto* block = d.world.Create<Display_Block_qrcode>();
    EXPECT_EQ(block->qr_sprite, KVL_NONE);
    EXPECT_TRUE(d.world.log().Contains("NAH failed " + std::to_string(c.result) + c.sep +
                                       (missing / "temp_qrcode.png").string()));
    EXPECT_FALSE(d.world.log().Contains("Got QR Code"));
  }
}

// Both systems end without a sprite, a file or a logged size. What tells them apart is qr_text,
// which Android fills in and iOS leaves empty.
TEST(JoinCode, PhonesWithoutAnEncoderKeepThePlaceholder) {
  struct Case {
    const char* name;
    eng::OsType os;
    bool has_text;
  };
  // Android asks its encoder (none here); iOS never builds a code.
  const Case cases[] = {{"android", eng::OsType::kAndroid, true},
                        {"ios", eng::OsType::kIos, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    QrDevice d(c.os, dir.path());
    auto* block = d.world.Create<Display_Block_qrcode>();
    EXPECT_EQ(block->qr_sprite, KVL_NONE);
    EXPECT_EQ(!block->qr_text.empty(), c.has_text);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp_qrcode.png"));
    EXPECT_FALSE(d.world.log().Contains("Got QR Code"));
  }
}

}  // namespace

// The example-address block: a framed, centred 320 x 48 block, display only,
// its address centred in the frame on any interface width, never changed.
TEST(ExampleAddressBlock, AFramedCentredAddressThatNothingChanges) {
  for (double gui_w : {552.0, 750.0}) {
    SCOPED_TRACE(gui_w);
    WidgetDevice d(Coop_join);
    const int w = static_cast<int>(gui_w);
    set_ui_surface_sizes(d.world, UiSurfaceSizes{w, 414, w, 414});
    d.world.graphics().SetGuiSize(gui_w, 414);
    // Placed at x = 116 with a width of 320, the block has its centre at 276, the middle of a 552
    // wide interface. At 750 the middle is 375, so the block has to move to x = 215 to pass.
    auto* b = d.Place<Display_Block_ip>(276 - 160, 180);
    ASSERT_TRUE(d.Shown(b));
    d.Run(3);
    EXPECT_TRUE(b->display_only);
    EXPECT_DOUBLE_EQ(b->width, 320);
    EXPECT_DOUBLE_EQ(b->height, 48);
    EXPECT_DOUBLE_EQ(b->x + b->width / 2, gui_w / 2) << "centred across";
    // Drops what the earlier frames drew, so that the next Run leaves one frame's drawing and
    // exactly one text can be demanded.
    d.gfx->pieces.clear();
    d.gfx->texts.clear();
    d.Run();
    bool framed = false;
    for (const DrawnPiece& p : d.gfx->pieces) framed = framed || p.sprite == "s_card_bg";
    EXPECT_TRUE(framed);
    ASSERT_EQ(d.gfx->texts.size(), 1u);
    const DrawnText& t = d.gfx->texts[0];
    EXPECT_EQ(t.text, DISPLAY_BLOCK_IP_EXAMPLE);
    EXPECT_EQ(t.halign, eng::HAlign::kCenter);
    EXPECT_EQ(t.valign, eng::VAlign::kMiddle);
    EXPECT_DOUBLE_EQ(t.x, b->x + b->width / 2);
    EXPECT_DOUBLE_EQ(t.y, b->y + b->height / 2);
    // A refresh (a room start's resize) keeps the address.
    d.world.RunUserEvent(b, UI_USER_RESIZE);
    EXPECT_EQ(b->_text, DISPLAY_BLOCK_IP_EXAMPLE);
  }
}
