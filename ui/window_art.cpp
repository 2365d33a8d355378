// The shared windows' own art: the answer icon of the question window, the
// help window's two pictures, the gift window's box and the age question's
// cake. Registered at start-up under numbers of their own (2680-2699) so they
// never meet the other tables.
#include <functional>
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace {

using eng::Canvas;

void Add(int number, const std::string& name, int w, int h, std::function<void(Canvas&, int)> paint,
         int frames = 1) {
  eng::SpriteDef d;
  d.number = number;
  d.name = name;
  d.width = w;
  d.height = h;
  d.frames = frames;
  d.xorigin = w / 2.0;
  d.yorigin = h / 2.0;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

constexpr std::uint32_t kBlue = 0x3A8AE0;

bool InstallWindowArt() {
  // Frame 0 the tick of yes, frame 1 the cross of no.
  Add(
      2680, "s_icon_yn", 24, 24,
      [](Canvas& c, int frame) {
        art::PaintIcon(c, frame == 0 ? art::kGlyphCheck : art::kGlyphCross, 0xFFFFFF);
      },
      2);
  // A phone sharing its connection.
  Add(2681, "s_icon_hotspot", 64, 64, [](Canvas& c, int) {
    // A phone sending from its top.
    c.Rect(22, 30, 42, 62, kBlue);
    c.Rect(25, 34, 39, 55, 0xFFFFFF);
    art::PaintWireless(c, 32, 27, 9, 8, 2, 3, 2.5, kBlue);
  });
  // The same network for every phone.
  Add(2682, "s_icon_wifi_s", 64, 64, [](Canvas& c, int) {
    art::PaintWireless(c, 32, 60, 14, 12, 3, 5, 4.5, kBlue);
  });
  // The gift box of the gift window, waiting to be opened.
  Add(2683, "s_gift_box_l", 128, 128,
      [](Canvas& c, int) { art::PaintBox(c, 0xE04A8A, 0xFFFFFF, false); });
  // The age question's picture: a birthday cake with its candles.
  Add(2684, "s_age_picture", 72, 64, [](Canvas& c, int) {
    c.Ellipse(36, 58, 34, 5, 0xD0D8E0);
    c.RoundRect(8, 34, 64, 58, 6, 0xE04A8A);
    c.RoundRect(8, 34, 64, 41, 4, 0xFFF0F6);
    c.RoundRect(16, 20, 56, 36, 5, 0xFF8CB8);
    c.RoundRect(16, 20, 56, 26, 4, 0xFFF0F6);
    for (int k = 0; k < 3; ++k) {
      const double x = 24 + 12 * k;
      c.Rect(x - 2, 8, x + 2, 21, k == 1 ? 0x3A8AE0 : 0xFFD23A);
      c.Ellipse(x, 4.5, 2.5, 4, 0xFF9000);
    }
  });
  return true;
}

[[maybe_unused]] const bool g_installed = InstallWindowArt();

}  // namespace
