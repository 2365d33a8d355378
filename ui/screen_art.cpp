// The screens' own art: the studio logo and the title letters' not yet
// collected look. Registered at start-up under numbers of their own
// (2600-2649) so they never meet the game's or the widgets' art.
#include <functional>
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace {

using eng::Canvas;

void Add(int number, const std::string& name, int w, int h,
         std::function<void(Canvas&, int)> paint) {
  eng::SpriteDef d;
  d.number = number;
  d.name = name;
  d.width = w;
  d.height = h;
  d.xorigin = w / 2.0;
  d.yorigin = h / 2.0;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

bool InstallScreenArt() {
  Add(2600, "s_kavel_logo", 192, 96, [](Canvas& c, int) {
    art::PaintFrame(c, 0x000000, 0xFFFFFF, 18, 4);
    c.Circle(48, 48, 26, 0xFFB000);
    c.Circle(48, 48, 16, 0x000000);
    c.Polygon({92, 22,  104, 22,  104, 44,  126, 22,  142, 22, 116,
               48, 142, 74,  126, 74,  104, 52,  104, 74,  92, 74},
              0xFFFFFF);
    c.Rect(150, 64, 172, 74, 0xFFB000);
  });
  static const char kWord[5] = {'R', 'U', 'Q', '4', '2'};
  for (int i = 0; i < 5; ++i) {
    const char letter = kWord[i];
    Add(2601 + i, std::string("s_letter_off_") + letter, 48, 48,
        [letter](Canvas& c, int) { art::PaintLetter(c, letter, 0xB8BEC8); });
  }
  return true;
}

[[maybe_unused]] const bool g_installed = InstallScreenArt();

}  // namespace
