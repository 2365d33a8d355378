// The character screen's filter icons: all, unlocked, locked. Registered at
// start-up under numbers of their own (2750-2759), clear of the other
// screens' art.
#include <cstdint>
#include <functional>
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace {

using eng::Canvas;

void Icon(int number, const std::string& name, std::function<void(Canvas&, int)> paint) {
  eng::SpriteDef d;
  d.number = number;
  d.name = name;
  d.width = d.height = 28;
  d.xorigin = d.yorigin = 14;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

constexpr std::uint32_t kWhite = 0xFFFFFF;

bool InstallCharacterArt() {
  // Four faces in a square: everyone.
  Icon(2750, "s_icon_filter_all", [](Canvas& c, int) {
    for (int k = 0; k < 4; ++k) c.Circle(8 + 12 * (k % 2), 8 + 12 * (k / 2), 5, kWhite);
  });
  Icon(2751, "s_icon_filter_unlocked",
       [](Canvas& c, int) { art::PaintIcon(c, art::kGlyphCheck, kWhite); });
  // A padlock.
  Icon(2752, "s_icon_filter_locked", [](Canvas& c, int) {
    c.Ring(14, 11, 6, 3, kWhite);
    c.RoundRect(5, 12, 23, 25, 3, kWhite);
    c.Rect(13, 16, 15, 21, 0x3A8AE0);
  });
  return true;
}

[[maybe_unused]] const bool g_installed = InstallCharacterArt();

}  // namespace
