/*
 * Runs the menu and game backdrops, the cover's rainbow and its stickers in a test world whose
 * clock moves only when a test steps it. Passing a chosen number of seconds per frame lets
 * colours, drift and timers be compared with exact values at known moments. Room starts matter as
 * much as time, since several widgets pick their colour or read their saved flag there. What a
 * widget draws is checked through the recorded pieces, which are cleared just before the frame of
 * interest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/RUQ_GameData.h"
#include "core/art_effects.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "services/cover_fn.h"
#include "support/effects_world.h"
#include "ui/ui_element_fn.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oBG_Inst01.h"
#include "widgets/oCoverRainbow.h"
#include "widgets/oCoverSticker.h"
#include "widgets/oPartEmitter.h"
#include "widgets/oUI_BG_Color.h"

namespace {

// The smallest room definition these tests need; without layers given, the room has none.
eng::RoomDef Room(int number, std::vector<eng::LayerDef> layers = {}) {
  eng::RoomDef r;
  r.number = number;
  r.layers = std::move(layers);
  return r;
}

TEST(MenuBackdrop, FadesToTheLobbyColourAndBackInHalfASecond) {
  EffectsWorld w;
  w.world.SetRooms({Room(Lobby), Room(Cover), Room(Setting)});
  auto* bg = w.world.Create<oUI_BG_With_Block>();
  // Keeps the backdrop alive across the room starts below, so one instance carries its colour from
  // room to room.
  bg->persistent = true;
  EXPECT_TRUE(bg->is_activate_independent);
  EXPECT_EQ(bg->bg_color, eng::MakeColor(130, 245, 255)) << "the title's colour";
  struct Step {
    int room;  // entered before the frames
    int frames;
    HsvColor expected;
  };
  // With 0.125 s a frame, 2 frames are half of the half-second fade. From the title's (185, 49,
  // 100) to the lobby's (180, 20, 100) the middle is (182.5, 34.5, 100). A room of -1 stays where
  // it is and lets the fade go on.
  const Step steps[] = {
      {Lobby, 2, {182.5, 34.5, 100}},  // half way after 0.25 s
      {-1, 2, {180, 20, 100}},         // there after 0.5 s
      {Setting, 4, {180, 20, 100}},    // other rooms keep it
      {Cover, 4, {185, 49, 100}},
      {Cover, 2, {185, 49, 100}},  // from colour 1 to colour 1: no change
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.room);
    if (s.room >= 0) w.world.StartRoom(s.room);
    w.Run(s.frames, 0.125);
    EXPECT_EQ(bg->bg_color, s.expected.ToColor());
  }
}

TEST(MenuBackdrop, BlocksDriftAndComeBackAcrossTheWrap) {
  UI_BG_Block b;
  // A fixed seed makes the styles repeatable. The checks below hold for a range and not for
  // particular picks.
  eng::Random rng(4);
  b.Create(rng);
  ASSERT_EQ(b.rows.size(), 6u);
  for (const auto& row : b.rows) {
    ASSERT_EQ(row.styles.size(), 8u);
    for (const auto& s : row.styles) {
      EXPECT_GE(s.sprite, art::kBlockFirst);
      EXPECT_LT(s.sprite, art::kBlockFirst + art::kBlockCount);
      // Blocks are turned by quarter turns only, and the sign of the scale may mirror them.
      EXPECT_EQ(std::fmod(s.angle, 90), 0);
      EXPECT_EQ(std::abs(s.scale), 2);
    }
  }
  // Rows and columns are 160 px apart, and odd rows are shifted by 80 px. Blocks move right and up
  // by the same distance, and six rows give a cycle of 6 * 160 = 960 px. Row 5 starts at 800, so
  // after 8.5 s it is at 800 + 170 = 970, which wraps to 10.
  struct Case {
    double seconds;  // since creation
    int row, column;
    double x, y;
  };
  // Row 5 starts 800 px up (and 80 px right, an odd row); 20 px per second.
  const Case cases[] = {
      {0, 0, 0, -750, 750},
      {0, 5, 1, -750 + 800 + 80 + 160, 750 - 800},
      {7.5, 5, 0, -750 + 950 + 80, 750 - 950},  // 150 px on: just before the wrap
      {8.5, 5, 0, -750 + 10 + 80, 750 - 10},    // 170 px on: back at the bottom left
      {8.5, 4, 7, -750 + 810 + 1120, 750 - 810},
  };
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " row " + std::to_string(c.row));
    // Update takes the time since the last call, so the cases have to stay in order of time. Two
    // cases at the same moment give a step of 0.
    b.Update(c.seconds - t);
    t = c.seconds;
    const auto [x, y] = b.BlockPosition(c.row, c.column);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    // The third argument only lowers the block, which is how the shadow is placed.
    EXPECT_DOUBLE_EQ(b.BlockPosition(c.row, c.column, 8).second, c.y + 8);
  }
}

TEST(MenuBackdrop, DrawsShadowThenFacesThroughTheColourReplacement) {
  EffectsWorld w;
  w.Run(3);
  auto* bg = w.world.Create<oUI_BG_With_Block>();
  ui_element_toggle_active(*bg, true);
  w.Run(2);
  // Clears what earlier frames drew and notes the rectangle count, so the checks cover exactly one
  // frame.
  w.gfx->pieces.clear();
  const long rects = w.gfx->stats().rects;
  w.Run();
  EXPECT_EQ(w.gfx->stats().rects, rects + 1) << "the fill";
  // 6 rows of 8 blocks make 48, drawn once as shadows and once as faces.
  ASSERT_EQ(w.gfx->pieces.size(), 96u);
  const eng::Color edge = eng::MakeColor(130, 245, 255), face = eng::MakeColor(204, 255, 255);
  for (std::size_t i = 0; i < w.gfx->pieces.size(); ++i) {
    const DrawnPiece& p = w.gfx->pieces[i];
    ASSERT_EQ(p.replace.size(), 3u);
    EXPECT_EQ(p.replace[0].src, 0xFFFFFFu);
    // In the shadow pass white becomes the edge colour like the other two colours, so the block
    // turns into a flat shape. In the face pass only white gets the lighter colour.
    EXPECT_EQ(p.replace[0].dst, i < 48 ? edge : face);
    EXPECT_EQ(p.replace[1].dst, edge);
    EXPECT_EQ(p.replace[2].dst, edge);
    EXPECT_DOUBLE_EQ(p.replace[0].dst_alpha, bg->image_alpha);
    EXPECT_EQ(p.target, ui_surface()[0]);
  }
  // Pieces 0 and 48 are the same block, because both passes go through the blocks in the same
  // order.
  EXPECT_DOUBLE_EQ(w.gfx->pieces[0].y, w.gfx->pieces[48].y + 8) << "the shadow lies 8 px lower";
  // The replacement must be gone once the backdrop has drawn, or whatever is drawn next would be
  // recoloured too.
  EXPECT_TRUE(w.world.graphics().replace_colors().empty());
}

TEST(ColourBackdrop, FillsTheInterfaceAndFollowsItsSize) {
  EffectsWorld w;
  auto* bg = w.world.Create<oUI_BG_Color>();
  EXPECT_TRUE(bg->display_only);
  EXPECT_EQ(bg->inactive_offset_type, 0);
  EXPECT_EQ(bg->layer_depth_offset, 1);
  w.world.graphics().SetGuiSize(800, 450);
  // The resize event is run by hand after the size has changed; it is what copies the new size
  // into _gw and _gh.
  w.world.RunUserEvent(bg, UI_USER_RESIZE);
  EXPECT_EQ(bg->_gw, 800);
  EXPECT_EQ(bg->_gh, 450);
  ui_element_toggle_active(*bg, true);
  w.Run(2);
  EXPECT_EQ(bg->state, UI_STATE_ACTIVE) << "shows at once";
}

struct GameRoom : EffectsWorld {
  GameRoom() {
    // The background layer has to exist before the controller changes its colour. Its own blend of
    // 0x123456 makes an untouched layer easy to recognise.
    world.SetRooms({Room(Game, {{GAME_BG_LAYER, 1000, true, 0x123456, 1}, {"Instances", 0}})});
    world.StartRoom(Game);
    ctrl = world.Create<Game_BG_Ctrl>();
  }
  eng::Color Layer() { return world.FindLayer(GAME_BG_LAYER)->background_blend; }
  Game_BG_Ctrl* ctrl = nullptr;
};

// Only the hue goes through the easing curve; saturation and value move evenly. Half way from
// (180, 20, 100) to (225, 85, 85) they are 52.5 and 92.5, whatever the curve.
TEST(GameBackground, BossTransitionEasesTheHueFirst) {
  GameRoom g;
  g.ctrl->Game_BG_transition(2, 2.5, EASE_OUT_CIRC);
  struct Case {
    double at, t;  // seconds, and their fraction of 2.5
  };
  const Case cases[] = {{0.625, 0.25}, {1.25, 0.5}, {2.5, 1}};
  double elapsed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // One frame covers the whole gap since the last case, so the elapsed time is exactly the
    // case's time.
    g.Run(1, c.at - elapsed);
    elapsed = c.at;
    const HsvColor expected{twerp(EASE_OUT_CIRC, 180, 225, c.t), 20 + 65 * c.t, 100 - 15 * c.t};
    EXPECT_EQ(g.Layer(), expected.ToColor());
  }
  EXPECT_EQ(g.ctrl->state, 0);
  // Starts from the colour the first transition ended on, so the middle of the way back is (202.5,
  // 52.5, 92.5).
  g.ctrl->Game_BG_transition(0, 1, EASE_LINEAR);
  g.Run(1, 0.5);
  EXPECT_EQ(g.Layer(), (HsvColor{202.5, 52.5, 92.5}.ToColor()));
}

TEST(GameBackground, IndicesOutsideTheThreeEntriesAreIgnored) {
  GameRoom g;
  auto* deco = g.world.Create<oBG_Inst01>();
  // One below the range, the first above it and one far above it. None may start a transition on
  // the controller or on a decoration.
  for (int bad : {-1, 3, 99}) {
    SCOPED_TRACE(bad);
    g.ctrl->Game_BG_transition(bad, 1, EASE_LINEAR);
    deco->transition_to_color(bad, 1, EASE_LINEAR);
    g.Run();
    EXPECT_EQ(g.ctrl->state, 0);
    EXPECT_EQ(g.ctrl->curr_bg_layer_color, 0);
    EXPECT_EQ(deco->state, 0);
    EXPECT_EQ(deco->curr_color_set.set, 0);
    EXPECT_EQ(g.Layer(), 0x123456u) << "the room's own colour";
  }
  // A reset (every room start and end) returns to entry 0 and leaves the layer.
  g.ctrl->Game_BG_transition(1, 1, EASE_LINEAR);
  g.Run(1, 0.5);
  // Taken in the middle of a transition, so a reset that also repainted the layer would show as a
  // different colour.
  const eng::Color half = g.Layer();
  g.ctrl->Reset_Game_BG();
  g.Run();
  EXPECT_EQ(g.ctrl->curr_bg_layer_color, 0);
  EXPECT_EQ(g.Layer(), half);
}

TEST(Decoration, WeightedPicksAndDriftFollowTheSets) {
  GameRoom g;
  auto* d = g.world.Create<oBG_Inst01>();
  EXPECT_EQ(d->curr_color_set.set, 0);
  EXPECT_GE(d->_fade_time, 6);
  EXPECT_LE(d->_fade_time, 8);
  // The elapsed time is set to match the starting position within the fade, so decorations need
  // not all begin at the same point of it.
  EXPECT_DOUBLE_EQ(d->_fade_time_elased, d->_fade_time * d->_fade_postion);
  // Set 1 by every r of 1..40: the hue-275 entry for r 16 to 35, half of them.
  int of_275 = 0;
  // Tries each possible roll once, which checks the weights exactly and without chance: 16 to 35
  // are 20 rolls out of 40.
  for (int r = 1; r <= 40; ++r) of_275 += oBG_Inst01::WeightedEntry(d->bg_color_group[1], r) == 2;
  EXPECT_EQ(of_275, 20);
  int picked = 0;
  for (int k = 0; k < 2000; ++k) picked += d->WeightedPick(1).entry == 2;
  // With 2000 picks at one half, a standard deviation is about 0.011, so a tolerance of 0.05
  // leaves room for chance but still catches a wrong weight.
  EXPECT_NEAR(picked / 2000.0, 0.5, 0.05);
  // Set 0 has values of 100 to 100: only the saturation drifts.
  for (double p : {0.0, 0.3, 0.5, 0.9}) {
    SCOPED_TRACE(p);
    const HsvColor c = d->EntryColor({0, 1}, p);
    EXPECT_EQ(c.hue, 180);
    EXPECT_EQ(c.value, 100);
  }
  EXPECT_NE(d->EntryColor({0, 1}, 0.5).saturation, d->EntryColor({0, 1}, 0).saturation);
}

TEST(Decoration, FollowsEveryTransitionFromTheSetInForce) {
  GameRoom g;
  auto* a = g.world.Create<oBG_Inst01>();
  auto* b = g.world.Create<oBG_Inst01>();
  // The call goes to the controller alone, and both decorations must take up the target and the
  // easing from it.
  g.ctrl->Game_BG_transition(2, 2.5, EASE_OUT_CIRC);
  for (oBG_Inst01* d : {a, b}) {
    EXPECT_EQ(d->state, 1);
    EXPECT_EQ(d->prev_color_set.set, 0);
    EXPECT_EQ(d->curr_color_set.set, 2);
    EXPECT_EQ(d->_transition_easing, EASE_OUT_CIRC);
  }
  g.Run(1, 1);
  // Comes 1 s into a transition of 2.5 s, so set 2 has not been fully reached when it becomes the
  // starting set.
  g.ctrl->Game_BG_transition(0, 1, EASE_LINEAR);  // while the first runs
  EXPECT_EQ(a->prev_color_set.set, 2) << "the previous target becomes the start";
  g.Run(1, 1);
  EXPECT_EQ(a->state, 0);
  // Once the transition is over, the colour comes from the current set alone, at the decoration's
  // own place in its fade.
  EXPECT_EQ(a->image_blend, a->EntryColor(a->curr_color_set, a->_fade_postion).ToColor());
}

TEST(Rainbow, BandsShiftEveryHalfSecondOnceActive) {
  EffectsWorld w;
  auto* r = w.world.Create<oCoverRainbow>(200, 100);
  EXPECT_EQ(r->sprite_index, art::kRainbowFirst + 2);
  EXPECT_EQ(r->anchor, 4);
  ui_element_toggle_active(*r, true);
  w.Run(40);
  // Draws one frame of zero seconds, so looking at the colours does not move the animation on.
  auto pairs = [&] {
    w.gfx->pieces.clear();
    w.Run(1, 0);
    return w.gfx->pieces.at(0).replace;
  };
  EXPECT_TRUE(pairs().empty()) << "plain while not active";
  EXPECT_EQ(r->color_index_offset, 0);
  r->is_anim_active = true;
  struct Case {
    double seconds;
    int offset;
  };
  // At exactly 0.5 s nothing has moved; the shift comes on the first frame past it. With frames of
  // 0.125 s that is every fifth frame, at 0.625, 1.25 and so on. The offset keeps counting past
  // the last colour.
  const Case cases[] = {{0.5, 0}, {0.625, 1}, {1.25, 2}, {2.5, 4}, {3.125, 5}};
  double t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    while (t < c.seconds) {
      w.Run(1, 0.125);
      t += 0.125;
    }
    EXPECT_EQ(r->color_index_offset, c.offset);
    const std::vector<eng::ColorReplacement> p = pairs();
    ASSERT_EQ(p.size(), 5u);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(p[k].src, art::kRainbowColors[k]);
      // The remainder wraps the shift: with offset 1, band 4 takes colour 0, and with offset 5
      // each band has its own colour again.
      EXPECT_EQ(p[k].dst, art::kRainbowColors[(k + c.offset) % 5]);
    }
  }
}

// Opens the record before a sticker is created, so that Collect can set flags in its cover_data.
// Collect has to come before the room start at which stickers read those flags.
struct StickerWorld : EffectsWorld {
  StickerWorld() {
    kvl_gamedata_init(RUQ_GameData, "sticker_test.dat", "k");
    world.SetRooms({Room(Cover)});
  }
  void Collect(int key) { kvl_gamedata_init().Get("cover_data").AsArray()->at(key) = 1; }
};

TEST(Stickers, ShowPlainWhitenedOrTheirUncollectedImage) {
  struct Case {
    const char* name;
    bool collected, own_uncollected;
    std::vector<std::pair<std::string, bool>> drawn;  // sprite, flat
  };
  const Case cases[] = {
      {"collected", true, false, {{"s_enemy", false}}},
      {"not collected: whitened", false, false, {{"s_enemy", false}, {"s_enemy", true}}},
      {"not collected, with its own image", false, true, {{"s_warned", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StickerWorld w;
    if (c.collected) w.Collect(COVER_WIND_S);
    auto* s = w.world.Create<oCoverSticker>(100, 100);
    // The sticker is created before the Cover room starts, so it has to survive the start to read
    // its flag there.
    s->persistent = true;
    s->ref = COVER_WIND_S;
    s->sprite_index = w.world.graphics().FindSprite("s_enemy");
    if (c.own_uncollected) s->uncollected_sprite_index = w.world.graphics().FindSprite("s_warned");
    w.world.StartRoom(Cover);  // the flag is read here
    ui_element_toggle_active(*s, true);
    w.Run(40);
    w.gfx->pieces.clear();
    w.Run();
    std::vector<std::pair<std::string, bool>> drawn;
    for (const DrawnPiece& p : w.gfx->pieces) drawn.push_back({p.sprite, p.flat});
    EXPECT_EQ(drawn, c.drawn);
    // Two pieces mean the whitened look: the normal sprite, then the same sprite as a flat shape
    // over it at 0.7 alpha, so a little of the picture shows through.
    if (drawn.size() == 2) {
      EXPECT_DOUBLE_EQ(w.gfx->pieces[1].alpha, 0.7);
    }
  }
}

// Only the second letter is collected. The first one sits at x 100, so a sparkle from it would
// fail the position check inside the loop.
TEST(Stickers, ATitleLetterSparklesOnlyOnceCollected) {
  StickerWorld w;
  auto* plain = w.world.Create<oCoverStickWord>(100, 50);
  auto* won = w.world.Create<oCoverStickWord>(200, 50, -10);
  plain->ref = COVER_LETTER_0;
  won->ref = COVER_LETTER_0 + 1;
  w.Collect(COVER_LETTER_0 + 1);
  w.world.StartRoom(Cover);
  std::vector<double> starts;  // seconds at which a sparkle emitter appeared
  int emitters = 0;
  // 16 frames a second for 12 seconds. Even with the latest first sparkle at 2 s and the longest
  // gap of 5 s, a second one falls within that time.
  for (int k = 1; k <= 16 * 12; ++k) {
    w.Run(1, 1.0 / 16);
    const int now = w.world.Count(oPartEmitter::StaticType());
    w.world.ForEach<oPartEmitter>([&](oPartEmitter* e) {
      // An emitter that has not yet counted a frame was made in this step, so each one is noted
      // once, however long it lives.
      if (e->frame_elapsed == 0) {
        starts.push_back(k / 16.0);
        EXPECT_EQ(e->x, 200);
        EXPECT_EQ(e->depth, -10);
        EXPECT_EQ(e->_part_sys, w.fn().ui_ps);
        EXPECT_EQ(e->_pts, std::vector<int>{PT_SPARKLE});
        EXPECT_GE(e->frame_interval, 10);
        EXPECT_LE(e->frame_interval, 80);
        EXPECT_GE(e->frame_max, 60);
        EXPECT_LE(e->frame_max, 100);
      }
    });
    emitters = std::max(emitters, now);
  }
  ASSERT_GE(starts.size(), 2u);
  EXPECT_LE(starts[0], 2 + 1.0 / 16) << "the first within 2 s";
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 1);
    // The extra sixteenth is one frame, since a timer can only be noticed at the next step.
    EXPECT_LE(starts[i] - starts[i - 1], 5 + 1.0 / 16);
  }
  EXPECT_EQ(plain->is_collected, 0);
}

}  // namespace
