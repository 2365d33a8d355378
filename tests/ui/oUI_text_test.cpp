/*
 * Checks how a widget's text is resolved from a key, wrapped, measured, placed and drawn, using a
 * graphics object that records draw calls. A test sets fields on a shown widget, runs frames and
 * compares the recorded texts, pieces or shapes with values derived from the widget's own
 * measurements. Text from set_text and its strikethrough are expected on surface 1 in display
 * pixels, sprites and number texts on surface 0. The recorder accumulates, so the drawing tests
 * run warm-up frames, clear it and then count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/init.h"
#include "core/l10n.h"
#include "core/str_wordwrap_width.h"
#include "engine/world.h"
#include "support/recording_graphics.h"
#include "ui/oUI.h"
#include "ui/ui_element_fn.h"

namespace {

// Surfaces of known sizes without a camera: 552 x 414 logical, display twice that.
struct TextWorld {
  // The world owns the recorder after the move and gfx merely borrows it. The scope member is
  // declared after world, so it is built later and destroyed earlier. At the default scale of 1
  // both surfaces are 552 x 414; at 2 the display one is 1104 x 828.
  explicit TextWorld(double display_scale = 1) : scope(world) {
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
    init_globals();
    ruq_globals().display_scale = display_scale;
    set_ui_surface_sizes(
        world, UiSurfaceSizes{552, 414, int(552 * display_scale), int(414 * display_scale)});
  }
  // A shown widget at (100, 50), 80 x 30.
  oUI* Shown() {
    oUI* w = world.Create<oUI>(100, 50);
    w->width = 80;
    w->height = 30;
    w->active_time_len = 0;
    ui_element_toggle_active(*w, true);
    return w;
  }
  void Run(int frames = 1) {
    for (int k = 0; k < frames; ++k) world.RunFrame(0.1);
  }
  std::vector<DrawnText> TextsOn(int surface) const {
    std::vector<DrawnText> out;
    for (const DrawnText& t : gfx->texts) {
      if (t.target == ui_surface()[surface]) out.push_back(t);
    }
    return out;
  }
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
};

TEST(WidgetText, AKeyedTextComesBackAfterSetTextAndAKeyOfNoneClearsIt) {
  TextWorld t;
  oUI* w = t.Shown();
  w->text_key = "music";  // as room creation code sets it, after the creation
  // Writing the field directly bypasses set_text_key, so nothing is resolved until a frame has
  // run.
  EXPECT_FALSE(w->_text) << "applied one frame later";
  t.Run();
  ASSERT_TRUE(w->_text);
  EXPECT_EQ(*w->_text, "Music");
  // A key that is still set wins over plain text, so it has to be cleared before "Plain" can
  // stick.
  w->set_text("Something else");
  EXPECT_EQ(*w->_text, "Music") << "the key's text again after the refresh";
  w->set_text_key(std::nullopt);
  EXPECT_FALSE(w->_text);
  w->set_text("Plain");
  EXPECT_EQ(*w->_text, "Plain");
  w->set_text_key("no_such_key_anywhere");
  EXPECT_FALSE(w->_text) << "a missing key shows nothing";
}

TEST(WidgetText, WrapsAtTheWidthInFontPixelsThenRenders) {
  TextWorld t(2);
  oUI* w = t.Shown();
  w->_text_width = 60;
  w->renderFn = [](oUI& u) { return "[" + *u._text + "]"; };
  w->set_text("aaa bbb ccc ddd eee fff");
  const FontChoice font = get_font(1);
  ASSERT_TRUE(t.world.graphics().SetFont(font.font));
  // The limit of 60 logical units is 120 display pixels at scale 2; dividing by the font's scale
  // gives the font's own pixels. The call takes no font, hence the SetFont before it.
  const std::string wrapped =
      str_wordwrap_width("aaa bbb ccc ddd eee fff", 60 * 2 / font.scale, "\n", true);
  // If the expected text had no break, the comparison below would pass even without any wrapping.
  ASSERT_NE(wrapped.find('\n'), std::string::npos);
  EXPECT_EQ(*w->_text, "[" + wrapped + "]") << "renderFn sees the wrapped text";
  EXPECT_EQ(w->_font, font.font);
  EXPECT_EQ(w->_text_length, static_cast<int>(w->_text->size()));
  EXPECT_DOUBLE_EQ(w->_text_w_curr, t.world.graphics().TextWidth(*w->_text) * w->_scale);
  EXPECT_DOUBLE_EQ(w->_text_w_curr_in_appsurface, w->_text_w_curr / 2);
  EXPECT_DOUBLE_EQ(w->_text_h_curr_in_appsurface, w->_text_h_curr / 2);
}

TEST(WidgetText, DrawnAtDisplayCoordinatesWithoutWrappingOrMeasuring) {
  TextWorld t(2);
  oUI* w = t.Shown();
  w->_text_offset_x = 5;
  w->_text_offset_y = -4;
  w->_textbox_halign_center = true;
  w->_textbox_valign_center = true;
  w->_lineheight = 0.8;
  w->_text_width = 40;
  w->_halign = UI_ALIGN_RIGHT;  // the box centring takes over
  w->set_text("one two three four");
  EXPECT_EQ(w->_halign, UI_ALIGN_LEFT);
  // The 80 x 30 box is 160 x 60 display pixels, and half the free space becomes the offset: a text
  // 100 wide would get (160 - 100) / 2 = 30.
  EXPECT_DOUBLE_EQ(w->_textbox_display_offset_x, (80 * 2 - w->_text_w_curr) / 2);
  EXPECT_DOUBLE_EQ(w->_textbox_display_offset_y, (30 * 2 - w->_text_h_curr) / 2);
  const double line = std::round(get_font_height(w->_font) * 0.8);
  EXPECT_EQ(w->_lineheight_in_guisurface, line);
  t.Run(2);
  const int measures = t.gfx->text_measures;
  t.gfx->texts.clear();
  t.Run(10);
  EXPECT_EQ(t.gfx->text_measures, measures) << "nothing is measured while drawing";
  const std::vector<DrawnText> drawn = t.TextsOn(1);
  ASSERT_EQ(drawn.size(), 10u);
  EXPECT_EQ(drawn[0].text, *w->_text);
  // The logical offsets are added before scaling, so x starts at (100 + 5) * 2 = 210 and y at (50
  // - 4) * 2 = 92. The centring offset is already in display pixels and is added as it is.
  EXPECT_DOUBLE_EQ(drawn[0].x, (100 + 5) * 2 + w->_textbox_display_offset_x);
  EXPECT_DOUBLE_EQ(drawn[0].y, (50 - 4) * 2 + w->_textbox_display_offset_y);
  EXPECT_EQ(drawn[0].line_sep, line);
  EXPECT_EQ(t.world.graphics().color(), eng::kWhite) << "defaults back";
}

TEST(WidgetText, NumberFontsStackInOrderAndAShortColourListReusesItsLast) {
  struct Case {
    const char* name;
    std::vector<eng::Color> colors;
    eng::Color first, second;
  };
  const Case cases[] = {
      {"outline black, fill white", {eng::kBlack, eng::kWhite}, eng::kBlack, eng::kWhite},
      {"one colour for both", {0xFF0000}, 0xFF0000, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWorld t;
    oUI* w = t.Shown();
    w->_number_text = "42";
    w->_number_font = {"number_hud_outline", "number_hud"};
    w->_number_color = c.colors;
    w->_number_offset_x = 3;
    t.Run(2);
    t.gfx->texts.clear();
    t.Run();
    const std::vector<DrawnText> drawn = t.TextsOn(0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].font, "number_hud_outline") << "the outline first";
    EXPECT_EQ(drawn[1].font, "number_hud");
    EXPECT_EQ(drawn[0].text, "42");
    EXPECT_EQ(drawn[1].text, "42");
    EXPECT_EQ(drawn[0].color, c.first);
    EXPECT_EQ(drawn[1].color, c.second);
    EXPECT_DOUBLE_EQ(drawn[0].x, 103);
    EXPECT_EQ(w->_number_font_num, 2);
    EXPECT_GT(w->_number_text_width, 0);
  }
}

TEST(WidgetText, ADisabledWidgetIsGreyButItsTextKeepsItsColour) {
  TextWorld t;
  oUI* w = t.Shown();
  // The sprite gives the widget a body to draw, so the grey blend can be told apart from the text
  // colour.
  w->sprite_index = t.world.graphics().FindSprite("s_icon_gold_s");
  w->is_disabled = true;
  w->_color = 0x123456;
  w->set_text("Locked");
  t.Run(2);
  t.gfx->pieces.clear();
  t.gfx->texts.clear();
  t.Run();
  ASSERT_EQ(t.gfx->pieces.size(), 1u);
  EXPECT_EQ(t.gfx->pieces[0].blend, eng::MakeColor(128, 128, 128));
  EXPECT_EQ(t.gfx->pieces[0].target, ui_surface()[0]);
  const std::vector<DrawnText> drawn = t.TextsOn(1);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].color, 0x123456u);
}

TEST(WidgetText, StrikethroughFollowsTheAlignment) {
  struct Case {
    int halign, valign;
    double dx, dy;  // from the text position, in lengths and heights
  };
  const Case cases[] = {
      {UI_ALIGN_LEFT, UI_ALIGN_TOP, 0, 0.5},       {UI_ALIGN_CENTER, UI_ALIGN_MIDDLE, -0.5, 0},
      {UI_ALIGN_RIGHT, UI_ALIGN_BOTTOM, -1, -0.5}, {UI_ALIGN_LEFT, UI_ALIGN_BOTTOM, 0, -0.5},
      {UI_ALIGN_RIGHT, UI_ALIGN_TOP, -1, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.halign) + "/" + std::to_string(c.valign));
    TextWorld t;
    oUI* w = t.Shown();
    w->_halign = c.halign;
    w->_valign = c.valign;
    w->_text_strikethrough = true;
    w->set_text("Sold out");
    t.Run(2);
    t.gfx->shapes.clear();
    t.Run();
    ASSERT_EQ(t.gfx->shapes.size(), 1u);
    const DrawnShape& line = t.gfx->shapes[0];
    // The line is 4 longer than the text, and dx shifts its start by a share of that full length.
    // With dx = -1 it runs from 100 - len to 100; with -0.5 it reaches equally far to both sides
    // of 100. A dy of 0.5 puts it half a text height below y.
    const double len = w->_text_w_curr + 4, h = w->_text_h_curr;
    EXPECT_EQ(line.kind, DrawnShape::kLine);
    EXPECT_DOUBLE_EQ(line.x1, 100 + c.dx * len);
    EXPECT_DOUBLE_EQ(line.y1, 50 + c.dy * h);
    EXPECT_DOUBLE_EQ(line.x2 - line.x1, len);
    EXPECT_DOUBLE_EQ(line.y2, line.y1);
    EXPECT_DOUBLE_EQ(line.width, 2 * w->_scale);
    EXPECT_EQ(line.target, ui_surface()[1]);
  }
}

}  // namespace
