// The screens' own art: the studio logo and the title letters' not yet
// collected look. Registered at start-up under numbers of their own
// (2600-2649) so they never meet the game's or the widgets' art.
#include <cstdint>
#include <functional>
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace {

using eng::Canvas;

void Add(int number, const std::string& name, int w, int h, std::function<void(Canvas&, int)> paint,
         bool centred = true, int frames = 1) {
  eng::SpriteDef d;
  d.number = number;
  d.name = name;
  d.width = w;
  d.height = h;
  d.frames = frames;
  if (centred) {
    d.xorigin = w / 2.0;
    d.yorigin = h / 2.0;
  }
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

// Drawn from the top-left corner.
void Corner(int number, const std::string& name, int w, int h,
            std::function<void(Canvas&, int)> paint, int frames = 1) {
  Add(number, name, w, h, std::move(paint), false, frames);
}

constexpr std::uint32_t kPill = 0x203048;
constexpr std::uint32_t kPillEdge = 0x6AB8FF;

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
  // The host pill's segments: an end or separator of 4 px before each 68 px
  // slot, 72 px a slot; the character stands 36 + 72 i from the corner.
  Corner(2610, "s_pill_left", 4, 72, [](Canvas& c, int) {
    c.Rect(0, 4, 4, 68, kPill);
    c.Rect(0, 4, 2, 68, kPillEdge);
  });
  Corner(2611, "s_pill_slot", 68, 72, [](Canvas& c, int) {
    c.Rect(0, 4, 68, 68, kPill);
    c.Rect(0, 4, 68, 6, kPillEdge);
    c.Rect(0, 66, 68, 68, kPillEdge);
    c.Circle(32, 36, 24, 0x2A4060);
  });
  Corner(2612, "s_pill_sep", 4, 72, [](Canvas& c, int) {
    c.Rect(0, 4, 4, 68, kPill);
    c.Rect(1, 14, 3, 58, kPillEdge);
  });
  Corner(2613, "s_pill_right", 4, 72, [](Canvas& c, int) {
    c.Rect(0, 4, 4, 68, kPill);
    c.Rect(2, 4, 4, 68, kPillEdge);
  });
  // The lobby's team slot: the '+' plate, the character plate (tinted by the
  // slot's colour) and the player-number badge, one frame per slot.
  Corner(2614, "s_player_add", 72, 96, [](Canvas& c, int) {
    art::PaintFrame(c, 0xE8F4FF, 0x6AB8FF, 14, 3);
    c.Rect(32, 30, 40, 66, 0x6AB8FF);
    c.Rect(18, 44, 54, 52, 0x6AB8FF);
  });
  Corner(2615, "s_player_plate", 72, 96,
         [](Canvas& c, int) { art::PaintFrame(c, 0xFFFFFF, 0xDDDDDD, 14, 3); });
  Corner(
      2616, "s_player_badge", 20, 20,
      [](Canvas& c, int f) {
        c.Circle(10, 10, 9, 0x203048);
        for (int k = 0; k <= f; ++k) c.Circle(5 + k * 3.5, 10, 1.6, 0xFFFFFF);
      },
      4);
  // The team indicator: the own slot's border and plate, another's status.
  Corner(2617, "s_indicator_border", 76, 12,
         [](Canvas& c, int) { art::PaintFrame(c, 0xFFFFFF, 0x203048, 6, 2); });
  Corner(2618, "s_indicator_plate", 72, 8, [](Canvas& c, int) { c.Rect(0, 0, 72, 8, 0xFFFFFF); });
  Corner(2619, "s_status_plate", 72, 8, [](Canvas& c, int) { c.Rect(0, 2, 72, 6, 0xFFFFFF); });
  Add(2620, "s_status_icon", 16, 16, [](Canvas& c, int) { c.Ring(8, 8, 6, 2, 0xFFFFFF); });
  Add(2621, "s_wifi", 190, 60, [](Canvas& c, int) {
    art::PaintWireless(c, 95, 58, 18, 15, 3, 6, 5, 0x3A8AE0);
  });
  Add(2622, "s_icon_qr", 24, 24, [](Canvas& c, int) {
    for (int k : {0, 14}) {
      c.Rect(k, 0, k + 10, 10, 0xFFFFFF);
      c.Rect(k + 3, 3, k + 7, 7, 0x3A8AE0);
    }
    c.Rect(0, 14, 10, 24, 0xFFFFFF);
    c.Rect(3, 17, 7, 21, 0x3A8AE0);
    c.Rect(14, 14, 24, 24, 0xFFFFFF);
  });
  Add(2623, "s_icon_camera", 24, 24, [](Canvas& c, int) {
    c.Rect(2, 7, 22, 21, 0xFFFFFF);
    c.Rect(8, 3, 16, 7, 0xFFFFFF);
    c.Circle(12, 14, 4, 0x3A8AE0);
  });
  Add(2624, "s_icon_start", 24, 24, [](Canvas& c, int) {
    c.Polygon({6, 3, 21, 12, 6, 21}, 0xFFFFFF);
  });
  // The lobby's item tags: count tags (3-slices, plain and selected), the
  // check marks, the unlimited icon, the ad tag and the side buttons' icons.
  Corner(2630, "s_num_tag", 30, 18,
         [](Canvas& c, int) { art::PaintFrame(c, 0x203048, 0x203048, 8, 0); });
  Corner(2631, "s_num_tag_sel", 30, 18,
         [](Canvas& c, int) { art::PaintFrame(c, 0x1AA050, 0x1AA050, 8, 0); });
  Add(2632, "s_item_check", 20, 20, [](Canvas& c, int) { c.Ring(10, 10, 8, 2, 0xB8BEC8); });
  Add(2633, "s_item_check_on", 20, 20, [](Canvas& c, int) {
    c.Circle(10, 10, 9, 0x1AA050);
    art::PaintIcon(c, art::kGlyphCheck, 0xFFFFFF);
  });
  Add(2634, "s_icon_unlimited", 16, 10, [](Canvas& c, int) {
    c.Ring(4.5, 5, 3.5, 1.8, 0xFFFFFF);
    c.Ring(11.5, 5, 3.5, 1.8, 0xFFFFFF);
  });
  Corner(2635, "s_tag_ad", 24, 16, [](Canvas& c, int) {
    art::PaintFrame(c, 0xFFB000, 0xFFB000, 6, 0);
    c.Polygon({9, 4, 17, 8, 9, 12}, 0xFFFFFF);
  });
  Add(2636, "s_icon_settings", 24, 24, [](Canvas& c, int) {
    c.Ring(12, 12, 7, 4, 0xFFFFFF);
    for (int k = 0; k < 4; ++k) c.Rect(10, 1 + k * 0, 14, 5, 0xFFFFFF);
  });
  Add(2637, "s_icon_leaderboard", 24, 24, [](Canvas& c, int) {
    c.Rect(3, 12, 8, 21, 0xFFFFFF);
    c.Rect(10, 5, 15, 21, 0xFFFFFF);
    c.Rect(17, 9, 22, 21, 0xFFFFFF);
  });
  Add(2638, "s_icon_achievement", 24, 24,
      [](Canvas& c, int) { art::PaintIcon(c, art::kGlyphStar, 0xFFD23A); });
  Add(2639, "s_icon_signin", 24, 24, [](Canvas& c, int) {
    c.Circle(12, 8, 5, 0xFFFFFF);
    c.Ellipse(12, 20, 9, 5, 0xFFFFFF);
  });
  // The settings cards' icons: frame 0 off, 1 on where the card toggles.
  Add(
      2640, "s_icon_sound", 24, 24,
      [](Canvas& c, int f) {
        c.Polygon({2, 9, 7, 9, 13, 4, 13, 20, 7, 15, 2, 15}, 0xFFFFFF);
        if (f == 1) {
          // Two waves right of the speaker.
          Canvas waves(24, 24);
          waves.Ring(12, 12, 5, 2, 0xFFFFFF);
          waves.Ring(12, 12, 9, 2, 0xFFFFFF);
          for (int y = 0; y < 24; ++y) {
            for (int x = 15; x < 24; ++x) {
              const std::uint32_t p = waves.at(x, y);
              c.Blend(x, y, p & 0xFFFFFF, ((p >> 24) & 255) / 255.0);
            }
          }
        } else {
          c.Line(17, 8, 23, 16, 2, 0xFF5A5A);
        }
      },
      true, 2);
  Add(2641, "s_icon_lang", 24, 24, [](Canvas& c, int) {
    c.Ring(12, 12, 9, 2, 0xFFFFFF);
    c.Rect(3, 11, 21, 13, 0xFFFFFF);
    c.Ellipse(12, 12, 4, 9, 0xFFFFFF, 0.5);
  });
  Add(2642, "s_icon_credit", 24, 24,
      [](Canvas& c, int) { art::PaintIcon(c, art::kGlyphHeart, 0xFFFFFF); });
  Add(2643, "s_icon_more", 24, 24, [](Canvas& c, int) {
    for (int k = 0; k < 3; ++k) c.Circle(5 + k * 7, 12, 2.5, 0xFFFFFF);
  });
  Add(2644, "s_icon_privacy", 24, 24,
      [](Canvas& c, int) { art::PaintIcon(c, art::kGlyphShield, 0xFFFFFF); });
  return true;
}

[[maybe_unused]] const bool g_installed = InstallScreenArt();

}  // namespace
