// The buttons' and displays' own art: icons, switches, slider parts, dots and
// frames. Registered at start-up beside the game's art table, under numbers
// of their own (2300-2399) so the two never meet.
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace {

using eng::Canvas;

void Add(int number, const char* name, int w, int h, std::function<void(Canvas&, int)> paint,
         int frames = 1, double speed = 0, bool centred = true) {
  eng::SpriteDef d;
  d.number = number;
  d.name = name;
  d.width = w;
  d.height = h;
  d.frames = frames;
  d.speed = speed;
  if (centred) {
    d.xorigin = w / 2.0;
    d.yorigin = h / 2.0;
  }
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

// Slices and cards: origin at the top-left corner.
void Frame(int number, const char* name, int w, int h, std::uint32_t fill, std::uint32_t edge,
           double radius, double edge_width, int frames = 1) {
  Add(
      number, name, w, h,
      [=](Canvas& c, int frame) {
        art::PaintFrame(c, frame == 0 ? fill : art::Darker(fill, 0.75), edge, radius, edge_width);
      },
      frames, 0, false);
}

void Icon(int number, const char* name, int size, int glyph, std::uint32_t color) {
  Add(number, name, size, size, [=](Canvas& c, int) { art::PaintIcon(c, glyph, color); });
}

bool InstallWidgetArt() {
  Icon(2300, "s_icon_close", 24, art::kGlyphCross, 0xFFFFFF);
  Icon(2301, "s_icon_confirm", 24, art::kGlyphCheck, 0xFFFFFF);
  Icon(2302, "s_icon_question", 24, art::kGlyphQuestion, 0xFFFFFF);
  Add(2303, "s_icon_back", 24, 24, [](Canvas& c, int) {
    c.Polygon({3, 12, 12, 4, 12, 20}, 0xFFFFFF);
    c.Rect(11, 9, 21, 15, 0xFFFFFF);
  });
  Add(2304, "s_icon_home", 24, 24, [](Canvas& c, int) {
    c.Polygon({12, 3, 22, 12, 2, 12}, 0xFFFFFF);
    c.Rect(5, 12, 19, 21, 0xFFFFFF);
    c.Rect(10, 15, 14, 21, 0x3A8AE0);
  });
  Add(2305, "s_btn_pause", 32, 32, [](Canvas& c, int) {
    c.Circle(16, 16, 15, 0x1A4F8A);
    c.Rect(10, 9, 14, 23, 0xFFFFFF);
    c.Rect(18, 9, 22, 23, 0xFFFFFF);
  });
  // Two frames: the setting off (0) and on (1).
  Add(
      2306, "s_icon_music", 24, 24,
      [](Canvas& c, int frame) {
        c.Circle(8, 18, 4, 0xFFFFFF);
        c.Rect(10, 4, 13, 18, 0xFFFFFF);
        c.Rect(10, 4, 19, 7, 0xFFFFFF);
        if (frame == 0) c.Line(3, 3, 21, 21, 3, 0xFF5A5A);
      },
      2);
  Add(2307, "s_icon_auto_join", 32, 32, [](Canvas& c, int) {
    c.Ring(16, 20, 12, 3, 0xFFFFFF);
    c.Ring(16, 20, 6, 3, 0xFFFFFF);
    c.Circle(16, 20, 2, 0xFFFFFF);
  });
  Icon(2308, "s_icon_filter", 28, art::kGlyphStar, 0xFFFFFF);
  Add(
      2309, "s_setting_status", 32, 32,
      [](Canvas& c, int frame) {
        c.Circle(16, 16, 14, frame == 0 ? 0x888888 : 0x00BBFF);
        art::PaintIcon(c, frame == 0 ? art::kGlyphMinus : art::kGlyphCheck, 0xFFFFFF);
      },
      2);
  Add(
      2310, "s_setting_switch", 48, 24,
      [](Canvas& c, int frame) {
        c.RoundRect(0, 0, 48, 24, 12, frame == 0 ? 0xBBBBBB : 0x00BBFF);
        c.Circle(frame == 0 ? 12 : 36, 12, 9, 0xFFFFFF);
      },
      2);
  // The checkbox: 15 px, unchecked (0) and checked (1); origin top-left.
  Add(
      2311, "s_checkbox", 15, 15,
      [](Canvas& c, int frame) {
        c.RoundRect(0, 0, 15, 15, 3, 0xFFFFFF);
        c.RoundRect(2, 2, 13, 13, 2, 0x203048);
        if (frame == 1) {
          c.Line(3.5, 7.5, 6.5, 11, 2.2, 0xFFFFFF);
          c.Line(6.5, 11, 12, 3.5, 2.2, 0xFFFFFF);
        }
      },
      2, 0, false);
  Frame(2312, "s_ui_bg_dark", 30, 30, 0x000000, 0x000000, 8, 0);
  Frame(2313, "s_tag_pill", 30, 24, 0xFFFFFF, 0xFFFFFF, 12, 0);
  Frame(2314, "s_tip_bg", 30, 30, 0xFFFFFF, 0xD0D0D0, 8, 2);
  Add(2315, "s_tip_pointer", 16, 10, [](Canvas& c, int) {
    c.Polygon({0, 0, 16, 0, 8, 10}, 0xFFFFFF);
  });
  Frame(2316, "s_slider_bar", 30, 12, 0xD8E6F2, 0x6A90B0, 6, 2);
  Add(
      2317, "s_slider_knob", 28, 28,
      [](Canvas& c, int) {
        c.Circle(14, 14, 13, 0x1A4F8A);
        c.Circle(14, 14, 10, 0x3A8AE0);
      },
      1, 0, false);
  // A lit (0) and an unlit (1) dot.
  Add(
      2318, "s_loading_dot", 10, 10,
      [](Canvas& c, int frame) { c.Circle(5, 5, 4.5, frame == 0 ? 0xFFFFFF : 0x607080); }, 2, 0,
      false);
  Add(
      2319, "s_dotdotdot", 40, 12,
      [](Canvas& c, int frame) {
        for (int k = 0; k < 3; ++k) c.Circle(6 + k * 14, 6, 4, 0xFFFFFF, k <= frame ? 1 : 0.25);
      },
      4, 4);
  Add(
      2320, "s_img_start", 160, 40,
      [](Canvas& c, int frame) {
        c.RoundRect(0, 0, 160, 40, 20, frame == 0 ? 0xFFD23A : 0xFFE680);
        c.Polygon({70, 10, 70, 30, 92, 20}, 0x1A4F8A);
      },
      2, 2);
  Frame(2321, "s_setting_card", 240, 90, 0xFFFFFF, 0xC8DCEC, 12, 2);
  Frame(2322, "s_tag_new", 30, 24, 0xFFFFFF, 0xFFFFFF, 12, 0);
  Icon(2323, "s_icon_item_default", 24, art::kGlyphBolt, 0xFFD23A);
  Add(2324, "s_lottery_repeat", 24, 24, [](Canvas& c, int) { c.Ring(12, 12, 8, 3, 0xFFFFFF); });
  return true;
}

[[maybe_unused]] const bool g_installed = InstallWidgetArt();

}  // namespace
