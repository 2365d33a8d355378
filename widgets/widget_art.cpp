// The buttons' and displays' own art: icons, switches, slider parts, dots and
// frames. Registered at start-up beside the game's art table, under numbers
// of their own (2300-2399) so the two never meet.
#include <cmath>
#include <string>

#include "core/art_paint.h"
#include "engine/anim_curve.h"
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
  // The help link's badge: the white mark on a blue disc, which reads on the
  // pale pages where a bare white mark would not.
  Add(2302, "s_icon_question", 24, 24, [](Canvas& c, int) {
    c.Circle(12, 12, 11.5, 0x1A4F8A);
    c.Circle(12, 12, 10, 0x3A8AE0);
    Canvas mark(24, 24);
    art::PaintIcon(mark, art::kGlyphQuestion, 0xFFFFFF);
    constexpr double kScale = 0.72;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const int sx = static_cast<int>((x - 12) / kScale + 12);
        const int sy = static_cast<int>((y - 12) / kScale + 12);
        if (sx < 0 || sy < 0 || sx >= 24 || sy >= 24) continue;
        const std::uint32_t p = mark.at(sx, sy);
        c.Blend(x, y, p & 0xFFFFFF, ((p >> 24) & 255) / 255.0);
      }
    }
  });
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
      2309, "s_setting_status", 28, 28,
      [](Canvas& c, int frame) {
        c.Circle(14, 14, 12.5, frame == 0 ? 0x888888 : 0x00BBFF);
        art::PaintIcon(c, frame == 0 ? art::kGlyphMinus : art::kGlyphCheck, 0xFFFFFF);
      },
      2);
  Add(
      2310, "s_setting_switch", 40, 22,
      [](Canvas& c, int frame) {
        c.RoundRect(0, 0, 40, 22, 11, frame == 0 ? 0xBBBBBB : 0x00BBFF);
        c.Circle(frame == 0 ? 11 : 29, 11, 8, 0xFFFFFF);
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
  // The knob's origin is its centre column at the bar's middle row.
  {
    eng::SpriteDef knob;
    knob.number = 2317;
    knob.name = "s_slider_knob";
    knob.width = knob.height = 28;
    knob.xorigin = 14;
    knob.yorigin = 12;
    knob.paint = [](Canvas& c, int) {
      c.Circle(14, 14, 13, 0x1A4F8A);
      c.Circle(14, 14, 10, 0x3A8AE0);
    };
    eng::SpriteRegistry::Add(std::move(knob));
  }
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
  Frame(2321, "s_setting_card", 300, 90, 0xFFFFFF, 0xC8DCEC, 12, 2);
  Frame(2322, "s_tag_new", 30, 24, 0xFFFFFF, 0xFFFFFF, 12, 0);
  Icon(2323, "s_icon_item_default", 24, art::kGlyphBolt, 0xFFD23A);
  Add(2324, "s_lottery_repeat", 24, 24, [](Canvas& c, int) { c.Ring(12, 12, 8, 3, 0xFFFFFF); });
  // The game's displays.
  Add(2325, "s_icon_score", 24, 24,
      [](Canvas& c, int) { art::PaintIcon(c, art::kGlyphStar, 0xFFD23A); });
  Add(
      2326, "s_icon_players", 24, 24,
      [](Canvas& c, int frame) {
        for (int k = 0; k <= frame; ++k) c.Circle(5 + k * 5, 12, 4, 0xFFFFFF);
      },
      4);
  Frame(2327, "s_number_plate", 24, 30, 0x203048, 0x6AB8FF, 8, 2);
  Add(2328, "s_icon_pause_s", 16, 16, [](Canvas& c, int) {
    c.Rect(3, 2, 6.5, 14, 0xFFFFFF);
    c.Rect(9.5, 2, 13, 14, 0xFFFFFF);
  });
  static const char kWord[5] = {'R', 'U', 'Q', '4', '2'};
  static const char* kOff[5] = {"s_letter_R_off", "s_letter_U_off", "s_letter_Q_off",
                                "s_letter_4_off", "s_letter_2_off"};
  for (int i = 0; i < 5; ++i) {
    Add(2329 + i, kOff[i], 48, 48,
        [i](Canvas& c, int) { art::PaintLetter(c, kWord[i], 0x5A6070); });
  }
  Add(
      2334, "s_letter_collect", 48, 48,
      [](Canvas& c, int frame) { c.Ring(24, 24, 6 + frame * 3.5, 3, 0xFFF6A0, 1 - frame / 7.0); },
      6);
  Add(2335, "s_instruction_hand", 40, 40, [](Canvas& c, int) {
    c.Circle(20, 20, 16, 0xFFFFFF, 0.85);
    c.Circle(20, 20, 8, 0x3A8AE0);
  });
  Add(2336, "s_instruction_ring", 96, 96,
      [](Canvas& c, int) { c.Ring(48, 48, 44, 4, 0xFFFFFF, 0.7); });
  // The bag: one frame per count 0..5, filling with gold as boosters go in,
  // and an empty slot. Its origin is its top-right corner, so that the bag
  // stands left of the panel that holds the slots.
  {
    eng::SpriteDef bag;
    bag.number = 2337;
    bag.name = "s_bag";
    bag.width = bag.height = 24;
    bag.frames = 6;
    bag.xorigin = 24;
    bag.paint = [](Canvas& c, int frame) {
      c.RoundRect(2, 8, 22, 23, 5, 0x7A4A1A);
      c.RoundRect(4, 10, 20, 21, 4, 0xB07A3A);
      const double fill = 11.0 * frame / 5;
      if (frame > 0) c.RoundRect(4, 21 - fill, 20, 21, 3, 0xFFD23A);
      c.Ring(12, 7, 4.5, 2.5, 0x7A4A1A);
    };
    eng::SpriteRegistry::Add(std::move(bag));
  }
  Frame(2338, "s_item_slot_empty", 24, 24, 0x405060, 0x607080, 6, 2);
  Frame(2339, "s_bag_panel", 138, 36, 0x203048, 0x6AB8FF, 10, 2);
  // The new-record label's badge.
  Frame(2345, "s_record_plate", 24, 24, 0xFFD23A, 0xB07800, 8, 2);
  // The lottery machine: the box is a template in white, light grey and
  // black that the colour replacement turns into the box's own colour.
  Add(2340, "s_lottery_machine", 200, 220, [](Canvas& c, int) {
    c.RoundRect(10, 40, 190, 215, 18, 0x1A4F8A);
    c.RoundRect(16, 46, 184, 209, 14, 0x3A8AE0);
    c.RoundRect(40, 0, 160, 50, 20, 0xE04A8A);
    // The coin slot, where the flying coins aim (61 px right of and 58 px
    // above the centre).
    c.Rect(151, 49, 171, 55, 0x203048);
  });
  // The glass: its origin is the middle of its bottom edge, where the sill
  // is drawn.
  {
    eng::SpriteDef glass;
    glass.number = 2341;
    glass.name = "s_lottery_glass";
    glass.width = 140;
    glass.height = 90;
    glass.xorigin = 70;
    glass.yorigin = 90;
    glass.paint = [](Canvas& c, int) {
      // Rounded above, square at the sill; a little see-through.
      c.RoundRect(0, 0, 140, 90, 16, 0xD8F0FF);
      c.Rect(0, 45, 140, 90, 0xD8F0FF);
      std::uint32_t* px = c.data();
      for (int i = 0; i < c.width() * c.height(); ++i) {
        const auto a = static_cast<std::uint32_t>(std::lround((px[i] >> 24) * 0.9));
        px[i] = (a << 24) | (px[i] & 0xFFFFFF);
      }
    };
    eng::SpriteRegistry::Add(std::move(glass));
  }
  Add(2342, "s_lottery_box", 40, 40, [](Canvas& c, int) {
    c.RoundRect(2, 8, 38, 38, 4, 0x000000);
    c.RoundRect(4, 10, 36, 36, 3, 0xCCCCCC);
    c.Rect(17, 10, 23, 36, 0xFFFFFF);
    c.Rect(4, 18, 36, 22, 0xFFFFFF);
  });
  Add(2343, "s_lottery_box_white", 40, 40,
      [](Canvas& c, int) { c.RoundRect(2, 8, 38, 38, 4, 0xFFFFFF); });
  Add(2344, "s_lottery_light", 256, 256, [](Canvas& c, int) {
    c.Polygon({128, 128, 112, 0, 144, 0}, 0xFFF6B0, 0.35);
    c.Polygon({128, 128, 112, 256, 144, 256}, 0xFFF6B0, 0.35);
  });
  Add(
      2345, "s_lottery_handle", 40, 60,
      [](Canvas& c, int frame) {
        const double y = 10 + frame * 6;
        c.Line(20, 55, 20, y, 5, 0x888888);
        c.Circle(20, y, 8, 0xFF5A5A);
      },
      6, 12);
  Add(
      2346, "s_lottery_coin", 24, 24,
      [](Canvas& c, int frame) { c.Ellipse(12, 12, 11 - frame * 2, 11, 0xFFD23A); }, 5);
  eng::AnimCurve bounce;
  bounce.number = 2301;
  bounce.name = "ac_lottery_box_bounce";
  bounce.channels = {
      {"x",
       eng::CurveInterpolation::kSmooth,
       {{0, 3}, {0.25, 3.3}, {0.5, 2.8}, {0.75, 3.2}, {1, 3}}},
      {"y",
       eng::CurveInterpolation::kSmooth,
       {{0, 3}, {0.25, 2.7}, {0.5, 3.2}, {0.75, 2.8}, {1, 3}}},
      {"angle", eng::CurveInterpolation::kSmooth, {{0, 0}, {0.25, 8}, {0.75, -8}, {1, 0}}}};
  eng::CurveRegistry::Add(std::move(bounce));
  // The free cards' sprite: a slow breath with a small sway, level at both
  // ends so each 2 s loop joins the next.
  eng::AnimCurve breath;
  breath.number = 2300;
  breath.name = "ac_card_sprite";
  breath.channels = {
      {"x", eng::CurveInterpolation::kSmooth, {{0, 1}, {0.5, 1.12}, {1, 1}}},
      {"y", eng::CurveInterpolation::kSmooth, {{0, 1}, {0.5, 0.92}, {1, 1}}},
      {"angle", eng::CurveInterpolation::kSmooth, {{0, 0}, {0.25, 6}, {0.75, -6}, {1, 0}}}};
  eng::CurveRegistry::Add(std::move(breath));
  return true;
}

[[maybe_unused]] const bool g_installed = InstallWidgetArt();

}  // namespace
