// The shared windows' own art: the answer icon of the question window and
// the help window's two pictures and the gift window's box. Registered at start-up under numbers of
// their own (2680-2699) so they never meet the other tables.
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
    c.Rect(22, 20, 42, 60, kBlue);
    c.Rect(25, 24, 39, 52, 0xFFFFFF);
    c.Ring(32, 20, 10, 3, kBlue);
    c.Ring(32, 20, 18, 3, kBlue);
  });
  // The same network for every phone.
  Add(2682, "s_icon_wifi_s", 64, 64, [](Canvas& c, int) {
    for (int k = 0; k < 3; ++k) c.Ring(32, 62, 14 + k * 12, 5, kBlue);
    c.Circle(32, 58, 5, kBlue);
  });
  // The gift box of the gift window, waiting to be opened.
  Add(2683, "s_gift_box_l", 128, 128,
      [](Canvas& c, int) { art::PaintBox(c, 0xE04A8A, 0xFFFFFF, false); });
  return true;
}

[[maybe_unused]] const bool g_installed = InstallWindowArt();

}  // namespace
