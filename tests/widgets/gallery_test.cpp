// Every widget kind in a test room that stands for the screen holding it,
// drawn by the headless renderer through the camera's composition: each
// widget's box must show what it draws, and each room's picture is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/backend/sdl/sdl_graphics.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "objects/oCam.h"
#include "services/item_fn.h"
#include "services/msg_fn.h"
#include "support/temp_dir.h"
#include "ui/Display_Block_ip.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/Btn_gameover.h"
#include "widgets/Btn_list_48x48.h"
#include "widgets/Btn_lottery.h"
#include "widgets/Btn_panels.h"
#include "widgets/Btn_question.h"
#include "widgets/Lottery_Anim_Ctrl.h"
#include "widgets/generic_displays.h"
#include "widgets/msg_layouts.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oGold_display.h"
#include "widgets/oImg_Lottery.h"
#include "widgets/oLoading_display.h"
#include "widgets/oUI_Display_Collection.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/oUI_Display_Number_BestScore.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Display_Number_Time.h"
#include "widgets/oUI_Instruction.h"
#include "widgets/oUI_Slider.h"
#include "widgets/tag_display.h"

namespace {

// Drawn subtracts these same three numbers, 40, 44 and 52, from each pixel, so a change here must
// be made there too.
constexpr eng::Color kBackdrop = eng::MakeColor(40, 44, 52);

// Fills the room so that whatever a widget draws stands out.
class oGalleryBackdrop : public eng::Instance {
  // The tests create it at depth 500 while Put places widgets at -200, so it is painted first and
  // the widgets land on top.
  ENG_OBJECT(oGalleryBackdrop, eng::Instance)
 public:
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    g.SetColor(kBackdrop);
    // Starts outside the room and reaches past its far edges, so no strip of the frame is left
    // unpainted.
    g.DrawRect(-100, -100, 1100, 700);
    // Puts the drawing colour back to white, so that what is drawn next is not tinted by the
    // backdrop.
    g.SetColor(eng::kWhite);
  }
};

// Builds a message record as one flat array in which each key is followed by its value. The number
// is 3 for every card; callers vary the layout, the sprite and the text.
eng::Value Card(int layout, int sprite, const char* text) {
  eng::Value r = eng::Value::NewArray();
  for (eng::Value v : {eng::Value(MSG_KEY_LAYOUT), eng::Value(layout), eng::Value(MSG_KEY_SPRITE),
                       eng::Value(sprite), eng::Value(MSG_KEY_TEXT), eng::Value(text),
                       eng::Value(MSG_KEY_NUMBER), eng::Value(3)})
    r.Push(v);
  return r;
}

// The name goes into failure messages. The widget belongs to the world, so an entry must not be
// used after the widget is destroyed.
struct Shown {
  std::string name;
  oUI* widget;
};

// Holds a whole world with headless graphics, a camera and the interface controller. If the
// graphics can't be made, the constructor returns early with g still null and the rest not set up,
// so each test asserts on g before it does anything else.
struct Gallery {
  Gallery() {
    std::string error;
    auto gfx = eng::MakeHeadlessGraphics(750, 414, &error);
    if (!gfx) return;
    // Taken before the move below, because afterwards the world owns the graphics and this plain
    // pointer is the way to the frames and text extents.
    g = gfx.get();
    // Without kept frames last_frame would have no picture for the pixel checks.
    g->SetKeepFrames(true);
    // Tags each piece of text with the id of the instance that is drawing at that moment, or with
    // no instance when there is none. CheckLabel uses the tag to tell one widget's text from
    // another's.
    g->KeepTextExtents([this] {
      const eng::Instance* self = world.self();
      return self ? self->id() : eng::kNoInstance;
    });
    world.set_graphics(std::move(gfx));
    world.set_data_dir(dir.path());
    world.SetRooms(MakeRoomList());
    // Lasts only until the constructor ends, which is why every test opens a scope of its own on
    // the same world.
    eng::World::Scope s(world);
    init_globals();
    init_ui_surfaces(3);
    world.Create<oCam>();
    world.Create<UI_Ctrl>();
    kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key");
  }
  // Creates a widget, switches it on and lists it for the checks. The cast holds because the
  // instance is created from T's own type.
  template <class T>
  T* Put(const std::string& name, double x, double y) {
    auto* u = static_cast<T*>(world.Create(T::StaticType(), x, y, -200));
    u->is_activate_independent = true;
    // Zero lengths and no delay let the widget appear without a slide, so its box already stands
    // in place when it is measured. They are set before the toggle, which starts the change of
    // state.
    u->active_time_len = u->deactive_time_len = 0;
    u->time_delay = 0;
    ui_element_toggle_active(*u, true);
    shown.push_back({name, u});
    return u;
  }
  // Advances the world by frames times seconds: 60 frames at the default step are one second.
  void Run(int frames, double seconds = 1.0 / 60) {
    for (int k = 0; k < frames; ++k) world.RunFrame(seconds);
  }
  // Pixels of the widget's box (grown by half its size, for centred
  // sprites) that are not the backdrop.
  int Drawn(const oUI& u) {
    const auto& px = g->last_frame();
    // Turns interface units into pixels of the frame, which is 750 wide.
    const double s = 750.0 / world.graphics().gui_width();
    // A widget with little or no size of its own still gets a box of 16, so there is something to
    // search.
    const double w = std::max(u.width, 16.0), h = std::max(u.height, 16.0);
    int n = 0;
    // The box grows by half its size to the left and top only. At a scale of 1, a 96 x 96 widget
    // at (100, 40) is searched from x 52 to 196 and from y -8 to 136, which covers a sprite drawn
    // from its corner as well as one drawn round its centre.
    for (int y = int((u.y - h / 2) * s); y < int((u.y + h) * s); ++y) {
      for (int x = int((u.x - w / 2) * s); x < int((u.x + w) * s); ++x) {
        // Part of the grown box may lie outside the 750 x 414 frame; those points are skipped
        // instead of read.
        if (x < 0 || y < 0 || x >= 750 || y >= 414) continue;
        // The frame is stored row by row, and the mask drops the top byte so that only red, green
        // and blue are compared.
        const std::uint32_t p = px[std::size_t(y) * 750 + x] & 0xFFFFFF;
        const int dr = int(p >> 16) - 40, dg = int((p >> 8) & 255) - 44, db = int(p & 255) - 52;
        // Counts a pixel when its squared distance from the backdrop is above 300. In a single
        // channel a difference of 17 gives 289 and is ignored, while 18 gives 324 and counts, so
        // faint tints don't pass for drawing.
        n += dr * dr + dg * dg + db * db > 300;
      }
    }
    return n;
  }
  // Averages all three channels of all pixels, from 0 for black to 255 for white. The bare
  // backdrop gives about 45, that is (40 + 44 + 52) / 3.
  double MeanBrightness() {
    double sum = 0;
    for (std::uint32_t p : g->last_frame()) sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    return sum / (3.0 * g->last_frame().size());
  }
  // A labelled widget's label: its key in the table, and its text drawn by
  // the widget (the last frame's) inside the box a framed widget draws.
  void CheckLabel(const oUI& u) {
    // Widgets without a text key have no label to check.
    if (!u.text_key) return;
    EXPECT_TRUE(l10n_get_string(u.text_cashe_id, *u.text_key).IsText())
        << "no text for \"" << *u.text_key << "\"";
    // The inverse of the scale in Drawn: text extents are kept in pixels and have to be compared
    // with the box in interface units.
    const double k = world.graphics().gui_width() / 750.0;
    int drawn = 0;
    for (const eng::Graphics::TextExtent& e : g->text_extents()) {
      // Keeps just the text that this widget drew, on the one surface where labels are expected.
      if (e.drawer != u.id() || e.target != ui_surface()[1] || e.text.empty()) continue;
      ++drawn;
      // A picture's label may stand beside it; a bare text has no box.
      if (u.sprite_index >= 0 || u.width <= 0 || u.height <= 0) continue;
      const double x0 = e.x0 * k, y0 = e.y0 * k, x1 = e.x1 * k, y1 = e.y1 * k;
      // Allows one unit on each side for rounding and soft glyph edges.
      EXPECT_TRUE(x0 >= u.x - 1 && y0 >= u.y - 1 && x1 <= u.x + u.width + 1 &&
                  y1 <= u.y + u.height + 1)
          << "\"" << e.text << "\" at (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
          << ") runs out of the box (" << u.x << ", " << u.y << ") " << u.width << " x " << u.height;
    }
    // Also catches a label drawn by another instance or on another surface, since neither was
    // counted above.
    EXPECT_GT(drawn, 0) << "its label is not drawn";
  }
  // Checks each widget that Put has listed, then saves the picture whether or not the checks
  // passed, so a failure can be looked at.
  void CheckAndSave(const std::string& scene) {
    for (const Shown& s : shown) {
      SCOPED_TRACE(scene + ": " + s.name);
      // More than 20 pixels, so that a few stray ones don't count as a drawn widget.
      EXPECT_GT(Drawn(*s.widget), 20) << "its box shows what it draws";
      CheckLabel(*s.widget);
    }
    EXPECT_TRUE(g->SaveScreenshot(::testing::TempDir() + "/ruq_widgets_" + scene + ".png"));
  }

  TempDir dir;
  eng::World world;
  eng::SdlGraphics* g = nullptr;
  std::vector<Shown> shown;
};

// One picture: the room to start, the widgets to put into it, and how many frames to let them run
// before they are checked.
struct Scene {
  const char* name;
  int room;
  std::function<void(Gallery&)> build;
  int frames;
};

// The builders run after the room has started and the backdrop is in place. Each needs to bring
// its widgets into a state in which they draw something, because an empty box fails the check.
const Scene kScenes[] = {
    {"lobby", Lobby,
     [](Gallery& d) {
       const int gift = d.world.graphics().FindSprite("s_msg_gift_box");
       const int layouts[4] = {MSG_LAYOUT_FREE_CARD, MSG_LAYOUT_AD_GOLD, MSG_LAYOUT_TEXT,
                               MSG_LAYOUT_MISSION_PROGRESS};
       // Four cards side by side, at x 20, 130, 240 and 350, one for each layout, all with the
       // same picture and text.
       for (int k = 0; k < 4; ++k) {
         auto* c = d.Put<Btn_cover_96x96_with_loader>("card " + std::to_string(layouts[k]),
                                                      20 + 110 * k, 40);
         c->bind_record(Card(layouts[k], gift, "game_best"));
       }
       // Index 3 is left out, so four items are owned and selected and the bag shows 4 of 5.
       for (int i : {0, 1, 2, 4}) {
         set_item_num(i, 1);
         set_item_is_selected(i, true);
       }
       d.Put<oInBagItem>("bag 4/5", 276, 250);
       d.Put<Btn_cover_96x96>("item tile", 400, 300)->main_sprite = get_item_sprite(2, 2, 1);
     },
     30},
    {"character_tabs", Character,
     [](Gallery& d) {
       for (int i = 0; i < 4; ++i) {
         // All four are put at the same point and differ by their index; only the tab with index 1
         // is shown pressed.
         auto* t = d.Put<Btn_list_48x48>("tab " + std::to_string(i), 255, 60);
         t->_btn_list_idx = i;
         t->visible = true;
         t->pressed = i == 1;
       }
     },
     10},
    {"game", Game,
     [](Gallery& d) {
       // Comes before the widgets, so that the players' items are known by the time the item row
       // is put and drawn.
       auto* gc = d.world.Create<Game_Ctrl>();
       gc->SetPlayerItems(0, {0, 1, 1, 2, 3, 3});
       d.Put<oUI_Display_Number_Score>("score", 10, 10)->_number_text = "1280";
       auto* best = d.Put<oUI_Display_Number_BestScore>("best", 10, 44);
       best->set_hiscore(950);
       auto* label = d.Put<oUI_Display_Text_NewRecord>("new record", 10, 10);
       // Being switched on by Put is not enough for this label, which stays invisible until it is
       // made active by this call.
       label->active_element();
       d.Put<oGold_display>("coins", 540, 10);
       auto* timer = d.Put<oUI_Display_Number_Time>("timer at 9", 276, 8);
       // No game runs here to count down, so the number and its text are both set by hand. At 9
       // the big counter is drawn as well.
       timer->_time_number = 9;
       timer->_number_text = "9";
       auto* list = d.Put<oUI_Display_Item_List>("item row", 276, 380);
       list->DoEffect(1);
       auto* row = d.Put<oUI_Display_Collection>("letters", 276, 200);
       row->SetColletionEnabled(1);
       auto* box = d.Put<Btn_Setting_Toggle_Intruction>("checkbox", 10, 320);
       box->toggle(1);
       d.Put<oUI_Instruction_Text>("label", 400, 250)->set_text_key("instruction_dash");
       d.Put<Btn_pause>("pause", 276, 60);
     },
     25},
    {"game_move_instruction", Game,
     [](Gallery& d) {
       // The animation stands at (100, half the height + 50) on the stick's side.
       auto* move = d.Put<oUI_Instruction_Move>("move", 100, 257);
       // Gives the widget a box for Drawn to search, since the picture comes from an animation. At
       // a scale of 1 the search covers x 52 to 196.
       move->width = move->height = 96;
     },
     20},
    {"gameover", Game,
     [](Gallery& d) {
       const int gift = d.world.graphics().FindSprite("s_msg_gift_box");
       auto* blue = d.Put<Btn_gameover>("blue bar", 276, 150);
       // The two records differ only in their layout, which decides between the blue and the
       // yellow bar.
       blue->bind_record(Card(MSG_LAYOUT_AD_CARD, gift, "game_best"));
       auto* yellow = d.Put<Btn_gameover>("yellow bar", 276, 260);
       yellow->bind_record(Card(MSG_LAYOUT_FREE_CARD, gift, "game_best"));
     },
     40},
    {"windows", Lobby,
     [](Gallery& d) {
       d.Put<oGiftGold_display>("gold", 276, 60)->gold_num = 1000;
       auto* get = d.Put<Btn_Green_Item_Get>("item get", 150, 130);
       get->set_text_key("accept");
       auto* slider = d.Put<oUI_Slider>("age slider at 40", 140, 200);
       slider->set_slider_x(140);
       d.Put<Btn_Lang>("language", 420, 130)->set_text_key("lang");
       d.Put<Btn_Setting_Toggle>("consent toggle", 420, 250);
       // Makes the button show a count of found players; the same kind of button appears in a
       // later scene with that count switched off.
       d.Put<Btn_Blue_200x80>("co-op count", 120, 330)->_player_found_no = 2;

       d.Put<Btn_question>("help link", 420, 380);
       d.Put<oImg_start>("title image", 420, 40);
       d.Put<oLoading_display>("dots", 276, 400);
       d.Put<tag_display>("tag", 276, 290)->set_text_key("new");
     },
     20},
    {"buttons", Lobby,
     [](Gallery& d) {
       d.Put<Btn_Back>("back", 10, 10);
       d.Put<Btn_close>("close", 500, 30);
       d.Put<Btn_home>("home", 276, 30);
       d.Put<Btn_Back_Home>("back home", 70, 10);
       d.Put<Btn_Blue_200x48>("wide", 80, 120)->set_text_key("coop_qr_camera");
       d.Put<Btn_Blue_128x48>("mode", 300, 120);
       d.Put<Btn_Blue_setting>("setting", 450, 120);
       d.Put<Tip_200x48>("tip", 276, 230)->set_text_key("err_ready");
       d.Put<Btn_Block>("block", 276, 330)->set_text_key("coop_title_leave");
       d.Put<Btn_Green>("green", 120, 300)->set_text_key("save");
       d.Put<oDotdotdot>("dots", 450, 300);
       auto* icon = d.Put<Btn_icon_center>("icon", 450, 380);
       // Sets the box that Drawn searches: with 48 each way and a scale of 1 it runs from x 426 to
       // 498.
       icon->width = icon->height = 48;
       icon->main_sprite = d.world.graphics().FindSprite("s_icon_gold_s");
     },
     20},
    {"character_window", Lobby,
     [](Gallery& d) {
       auto* gold = d.Put<Btn_lottery_to_gold>("to gold", 150, 250);
       // Each of the two buttons gets the lottery result for which it is meant to be seen: a
       // duplicate here, a repeated duplicate for the other.
       gold->setLotteryResult(LOTTERY_RESULT_DUPLICATE);
       auto* again = d.Put<Btn_lottery_repeat>("repeat", 350, 250);
       again->setLotteryResult(LOTTERY_RESULT_DUPLICATE_AGAIN);
       d.Put<tag_display>("repeat tag", 276, 60)->set_text_key("repeat");
       auto* code = d.Put<Btn_Blue_200x80>("co-op code", 20, 110);
       code->set_width_scale(1.3);
       code->shows_found_no = false;
       code->set_text_key("coop_qr");
       d.Put<Display_Block_ip>("example address", 200, 340);
     },
     10},
};

TEST(WidgetGallery, EveryKindShowsWhatItDrawsInAScreenOfItsOwn) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    // A new world for each scene, so no widget, item count or selection carries over from the one
    // before.
    Gallery d;
    ASSERT_NE(d.g, nullptr);
    eng::World::Scope s(d.world);
    d.world.StartRoom(scene.room);
    d.world.Create<oGalleryBackdrop>(0, 0, 500);
    // Lets the room set itself up before widgets are put into it.
    d.Run(3);
    scene.build(d);
    d.Run(scene.frames);
    d.CheckAndSave(scene.name);
  }
}

// A card's face shows inside its line, and the shine bands sweep the line
// alone: the face colour at the middle of both sides, a little inside the
// line, at several moments of the sweeps; the plain painter's line in its tint,
// a text card's plate in its own frame. A lobby card or tile draws nothing
// below its box. (The game-over card's bar crosses the whole screen: it
// stands below the rest.)
TEST(WidgetGallery, CardsShowTheirFaceInsideTheirLine) {
  Gallery d;
  ASSERT_NE(d.g, nullptr);
  eng::World::Scope s(d.world);
  d.world.StartRoom(Lobby);
  d.world.Create<oGalleryBackdrop>(0, 0, 500);
  d.Run(3);
  const int gift = d.world.graphics().FindSprite("s_msg_gift_box");
  const eng::Color blue = eng::MakeColor(0, 187, 255);
  // A picture's colour at a point of its own.
  auto colour_of = [](const char* sprite, int x, int y) {
    // Paints the sprite's first picture on a canvas of its own and reads one pixel, so the
    // expected colours follow the artwork instead of being copied here. An unknown sprite gives 0.
    const eng::SpriteDef* def = eng::SpriteRegistry::Find(sprite);
    if (!def) return eng::Color(0);
    eng::Canvas c(def->width, def->height);
    def->paint(c, 0);
    return eng::Color(c.at(x, y) & 0xFFFFFF);
  };
  const eng::Color card_face = colour_of("s_card_bg", 30, 30);
  const eng::Color plate_face = colour_of("s_card_text_bg", 30, 30);
  const eng::Color plate_edge = colour_of("s_card_text_bg", 1, 30);
  // If the frame and the face had the same colour, the edge check of the text card would prove
  // nothing. It also stops the test when the sprite is unknown, as both would then be 0.
  ASSERT_NE(plate_edge, plate_face);
  struct Case {
    const char* what;
    oUI* card;
    eng::Color face;
    // Left empty for the cards with a shine, whose line changes colour as the bands pass.
    std::optional<eng::Color> edge;  // a plain line's tint or a plate's frame
    bool clear_below;
  };
  auto* plain = d.Put<Btn_cover_96x96_with_loader>("plain card", 20, 20);
  plain->bind_record(Card(MSG_LAYOUT_AD_GOLD, gift, "game_best"));
  auto* yellow = d.Put<Btn_cover_96x96_with_loader>("yellow card", 130, 20);
  yellow->bind_record(Card(MSG_LAYOUT_FREE_CARD, gift, "game_best"));
  auto* text = d.Put<Btn_cover_96x96_with_loader>("text card", 20, 140);
  text->bind_record(Card(MSG_LAYOUT_TEXT, gift, "game_best"));
  set_item_num(2, 3);  // a count: no ad offer, so not greyed
  auto* tile = d.Put<Btn_cover_Item>("booster tile", 130, 140);
  tile->UpdateItem(2);
  auto* over = d.Put<Btn_gameover>("game-over card", 240, 320);
  over->bind_record(Card(MSG_LAYOUT_AD_CARD, gift, "game_best"));
  auto* block = d.Put<Btn_Block>("block", 280, 20);
  const Case cases[] = {
      {"lobby card, plain", plain, card_face, blue, true},
      {"lobby card, yellow shine", yellow, card_face, std::nullopt, true},
      {"lobby card, text", text, plate_face, plate_edge, true},
      {"booster tile", tile, card_face, kItemFrameUnselected, true},
      {"game-over card, blue shine", over, card_face, std::nullopt, false},
      {"message block", block, card_face, blue, false},
  };
  // Interface units to pixels, as in Drawn; the helper below applies it to both coordinates.
  const double k = 750.0 / d.world.graphics().gui_width();
  // Compares the nearest pixel with the wanted colour and allows a difference of 12 in each
  // channel. There is no range check, so the points asked for must lie inside the frame.
  auto near = [&](double x, double y, eng::Color want) {
    const std::uint32_t p =
        d.g->last_frame()[std::size_t(std::lround(y * k)) * 750 + std::size_t(std::lround(x * k))];
    for (int shift : {16, 8, 0}) {
      if (std::abs(int((p >> shift) & 255) - int((want >> shift) & 255)) > 12) return false;
    }
    return true;
  };
  // Looks at six moments 20 frames apart, which is every third of a second up to two seconds, so a
  // band that strayed over the face at one of them would show.
  for (int moment = 0; moment < 6; ++moment) {
    d.Run(20);
    SCOPED_TRACE("moment " + std::to_string(moment));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const oUI& u = *c.card;
      const double mid = u.y + u.height / 2;
      // Eight units in from the side is past the line and already on the face, but well clear of
      // the contents in the middle.
      EXPECT_TRUE(near(u.x + 8, mid, c.face)) << "left of the middle";
      EXPECT_TRUE(near(u.x + u.width - 8, mid, c.face)) << "right of the middle";
      if (c.edge) {
        // A point 1.5 units in falls on the line itself.
        EXPECT_TRUE(near(u.x + 1.5, mid, *c.edge)) << "its edge";
      }
      if (c.clear_below) {
        // Six points per card: near both corners and in the middle, each at 3 and 8 units below
        // the bottom edge.
        for (double dx : {2.0, u.width / 2, u.width - 2}) {
          for (double dy : {3.0, 8.0}) {
            EXPECT_TRUE(near(u.x + dx, u.y + u.height + dy, kBackdrop))
                << dy << " px below its box, " << dx << " px in";
          }
        }
      }
    }
  }
  EXPECT_TRUE(d.g->SaveScreenshot(::testing::TempDir() + "/ruq_widgets_card_faces.png"));
}

TEST(WidgetGallery, TheLotteryAtRestAt7sAndWhiteAt119s) {
  Gallery d;
  ASSERT_NE(d.g, nullptr);
  eng::World::Scope s(d.world);
  d.world.StartRoom(Lobby);
  d.world.Create<oGalleryBackdrop>(0, 0, 500);
  d.Run(3);
  d.Put<oImg_Lottery_machine>("machine", 276, 220);
  auto* glass = d.Put<oImg_Lottery_2>("glass", 276, 235);  // its sill's middle
  // Five boxes in a row, 30 units apart, at x 216 to 336.
  for (int k = 0; k < 5; ++k) d.Put<oImg_Lottery_box>("box", 216 + 30 * k, 290);
  auto* fall = d.Put<oImg_Lottery_box_fall>("falling box", 276, 330);
  fall->visible = true;
  auto* spot = d.Put<oImg_spotlight>("spotlight", 276, 300);
  // Gives the spotlight a name in the world before the draw starts. It is switched off here and
  // must be lit at 7 s, so the draw has to be what turns it on.
  d.world.NameInstance("lottery_spotlight", spot->id());
  ui_element_toggle_active(*spot, false);
  d.Run(10);
  for (const Shown& w : d.shown) {
    // These two belong to the running draw and have nothing to show at rest.
    if (w.widget == fall || w.widget == spot) continue;
    SCOPED_TRACE(w.name);
    EXPECT_GT(d.Drawn(*w.widget), 20) << "at rest";
  }
  {
    // The glass's bar is its sill, along its bottom edge, not across it.
    auto colour = [&](double x, double y) {
      return d.g->last_frame()[std::size_t(y) * 750 + std::size_t(x)] & 0xFFFFFF;
    };
    constexpr std::uint32_t kSill = 0x466C72;  // (70, 108, 114)
    // Two units above the glass's bottom edge lies the sill; 45 units higher there must be
    // something else, or the bar would run across the glass.
    EXPECT_EQ(colour(glass->x, glass->y - 2), kSill);
    EXPECT_NE(colour(glass->x, glass->y - 45), kSill);
    // Compares a point under the glass with one beside it at the same height: equal colours mean
    // that the glass covers nothing below its sill.
    EXPECT_EQ(colour(glass->x - 65, glass->y + 3), colour(glass->x - 80, glass->y + 3))
        << "below the sill the machine, as beside the glass";
  }
  EXPECT_TRUE(d.g->SaveScreenshot(::testing::TempDir() + "/ruq_widgets_lottery_rest.png"));
  // Everything the draw moves must be in the room by now. If it refuses to start, the frames below
  // would show nothing new, so the test stops here.
  ASSERT_TRUE(lottery_start_draw(false));
  // The draw is taken to start at 2300 ms of its timeline, so 4700 ms remain to the 7 s mark: 282
  // frames at 60 per second.
  d.Run(60 * (7000 - 2300) / 1000);
  EXPECT_GT(d.Drawn(*fall), 100) << "the box bounces at 7 s";
  EXPECT_GT(d.Drawn(*spot), 100) << "in the light";
  EXPECT_TRUE(d.g->SaveScreenshot(::testing::TempDir() + "/ruq_widgets_lottery_7s.png"));
  // Another 4900 ms, or 294 frames, to the flash.
  d.Run(60 * (11900 - 7000) / 1000);
  // Far above the 45 or so of the bare backdrop, so only a bright layer over most of the screen
  // can reach it.
  EXPECT_GT(d.MeanBrightness(), 180) << "the flash at 11.9 s covers the screen";
  EXPECT_TRUE(d.g->SaveScreenshot(::testing::TempDir() + "/ruq_widgets_lottery_white.png"));
}

}  // namespace
