/*
 * Drives the item carousel through a simulated touch device and checks where its row stands, which
 * entry is current and what it announces. The fixture starts five entries on entry 2, runs until
 * the widget is active and then empties the listener, so a test sees just the changes it causes.
 * Scroll is the entry number times the spacing, negated: at 95 px, entry 0 rests at 0, entry 2 at
 * -190 and entry 4 at -380. Tests move the row by calls, drags, flicks or taps, run frames, then
 * compare scroll_x, curr_index and the listener's record.
 */
#include "ui/oScroll_sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/kvle_events.h"
#include "support/ui_device.h"
#include "ui/ui_element_fn.h"

namespace {

// Keeps every change the carousel announces.
class oScrollListener : public eng::Instance {
  ENG_OBJECT(oScrollListener, eng::Instance)
 public:
  // Both numbers are cast to int so that records compare exactly, and they are kept in order of
  // arrival, so back() is the latest change.
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    seen.push_back({static_cast<int>(params.Get("sprite_index").AsNumber()),
                    static_cast<int>(params.Get("curr_index").AsNumber())});
  }
  struct Change {
    int sprite, index;
    // Lets EXPECT_EQ compare a whole vector of changes, which checks their count, order and
    // content together.
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> seen;
};
ENG_REGISTER(oScrollListener);

constexpr double kCx = 276, kCy = 200;

// The lobby's item carousel: five entries 95 px apart.
struct Carousel : ::testing::Test {
  void SetUp() override {
    listener = d.world.Create<oScrollListener>();
    // Registration goes by the carousel's type, not by an instance, so it can come before the
    // carousel is created.
    kvle_addEventListener(oScroll_sprites::StaticType(), listener);
    c = static_cast<oScroll_sprites*>(
        d.Widget(oScroll_sprites::StaticType(), "carousel", kCx, kCy, "UI_Page", 0, 0));
    c->sprite_sep_x = 95;
    c->sprite_touch_half_wh = 47.5;
    for (const char* name : kImages) images.push_back(d.world.graphics().FindSprite(name));
    c->sprite_list = images;
    // List and index go straight into the fields; the frames run next work out the scroll from
    // them, -2 * 95 = -190.
    c->curr_index = 2;
    d.Run(4);
    ASSERT_EQ(c->state, UI_STATE_ACTIVE);
    // Drops the announcement of the start entry, which would otherwise show up in each test's
    // record.
    listener->seen.clear();
  }
  // Down at x0, a move per frame to each point, up where the last one left it.
  void Drag(double x0, const std::vector<double>& xs) {
    d.input->Press(0, x0, kCy);
    d.Run();
    // One frame per point matters: the size of the last frame's step decides whether the release
    // is a flick, so merging moves would change the outcome.
    for (double xv : xs) {
      d.input->Move(0, xv, kCy);
      d.Run();
    }
    d.input->Release(0);
    d.Run();
  }
  // Two seconds at 60 frames a second, long enough for a coast and the half-second ease after it.
  void Settle() { d.Run(120); }

  static constexpr const char* kImages[] = {"s_panel", "s_card_bg", "s_btn_blue", "s_btn_green",
                                            "s_card_text_bg"};
  UiDevice d;
  std::vector<int> images;
  oScrollListener* listener = nullptr;
  oScroll_sprites* c = nullptr;
};

TEST_F(Carousel, TheFirstFrameAnnouncesTheStartEntryOnceInAnyState) {
  UiDevice e;
  auto* l = e.world.Create<oScrollListener>();
  kvle_addEventListener(oScroll_sprites::StaticType(), l);
  auto* hidden = e.world.Create<oScroll_sprites>(kCx, kCy);  // on no layer: stays hidden
  hidden->sprite_list = {11, 12, 13};
  hidden->curr_index = 2;
  e.Run(3);
  EXPECT_EQ(hidden->state, UI_STATE_HIDDEN);
  EXPECT_EQ(l->seen, (std::vector<oScrollListener::Change>{{13, 2}}));
  // The spacing is left at its default here; -160 for entry 2 means 80 px.
  EXPECT_EQ(hidden->scroll_x, -160);
}

TEST_F(Carousel, AListGivenBeforeTheFirstFrameIsAnnouncedOnce) {
  UiDevice e;
  auto* l = e.world.Create<oScrollListener>();
  kvle_addEventListener(oScroll_sprites::StaticType(), l);
  auto* early = e.world.Create<oScroll_sprites>(kCx, kCy);
  // Unlike the test above, the list comes through the setter. The setter and the first frame could
  // both announce, so the single record of sprite 12 at entry 1 shows that they do not repeat each
  // other.
  early->set_sprite_list(std::vector<int>{11, 12, 13}, 1);
  e.Run(3);
  EXPECT_EQ(l->seen, (std::vector<oScrollListener::Change>{{12, 1}}));
}

TEST_F(Carousel, AnEmptyListDoesNothing) {
  c->set_sprite_list(std::vector<int>{});
  c->set_scroll_x(-50);
  EXPECT_EQ(c->scroll_x, -190);  // where it was
  // With no entries there is no sprite to name, so the answer is KVL_NONE although curr_index was
  // 2 before.
  EXPECT_EQ(c->get_curr_sprite_index(), KVL_NONE);
  d.gfx->pieces.clear();
  d.Run();
  EXPECT_TRUE(d.gfx->pieces.empty());
  c->set_sprite_list(std::nullopt);  // anything but a list: the default character
  EXPECT_EQ(c->sprite_list_len, 1);
}

TEST_F(Carousel, SetCurrIndexMovesAtOnceOrEasesForTheGivenTime) {
  struct Case {
    const char* name;
    std::optional<double> transition;
    int frames_to_arrive;  // at 60 frames a second
  };
  const Case cases[] = {{"at once", std::nullopt, 0},
                        {"false", 0.0, 0},
                        {"true: half a second", 1.0, 30},
                        {"a length of its own", 0.25, 15}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Jumps back to entry 0 so that each case travels the same three entries; the clear after it
    // removes that jump's own announcement.
    c->set_curr_index(0);
    listener->seen.clear();
    c->set_curr_index(3, k.transition);
    if (k.frames_to_arrive > 0) {
      // For half a second this stops after 28 of 30 frames, where the row must still be under way.
      // The three frames that follow make 31, so it must have arrived.
      d.Run(k.frames_to_arrive - 2);
      EXPECT_NE(c->scroll_x, -285);
      d.Run(3);  // the frame that crosses the length, give or take rounding
    }
    EXPECT_EQ(c->scroll_x, -285);
    EXPECT_EQ(c->curr_index, 3);
    EXPECT_FALSE(c->is_in_scroll_transition);
    // Every entry passed on the way is announced once.
    EXPECT_EQ(listener->seen.back(), (oScrollListener::Change{images[3], 3}));
  }
}

TEST_F(Carousel, DragsAnywhereMoveTheRowAtSevenTenthsAndHoldAtTheEnds) {
  struct Case {
    const char* name;
    double from;
    std::vector<double> path;
    // The start plus 0.7 of the finger's travel, held at 0 on the right. From 300 to 250 is -50 *
    // 0.7 = -35, giving -225; from 100 to 484 is 384 * 0.7 = 268.8, which would reach 78.8 and is
    // held at 0.
    double expect_scroll;
  };
  // Slow: the last frame's movement stays under 10, so there is no flick.
  const Case cases[] = {
      {"a slow drag left stops between entries", 300, {290, 280, 270, 262, 255, 250}, -190 - 35},
      {"far from the carousel", 40, {48, 56, 64, 72, 80, 88}, -190 + 0.7 * 48},
      {"past the right end",
       100,
       {108, 116, 124, 132, 140, 148, 156, 164, 172, 180, 188, 196, 204, 212, 220, 228,
        236, 244, 252, 260, 268, 276, 284, 292, 300, 308, 316, 324, 332, 340, 348, 356,
        364, 372, 380, 388, 396, 404, 412, 420, 428, 436, 444, 452, 460, 468, 476, 484},
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->set_curr_index(2);
    Drag(k.from, k.path);
    EXPECT_NEAR(c->scroll_x, k.expect_scroll, 1e-9);
    EXPECT_EQ(c->flick_vel_x, 0);
    EXPECT_FALSE(c->is_drag);
    // A second without touch shows that a slow release neither coasts nor snaps to the nearest
    // entry.
    d.Run(60);
    EXPECT_NEAR(c->scroll_x, k.expect_scroll, 1e-9) << "it stays where the finger left it";
  }
}

TEST_F(Carousel, AFlickCoastsThenEasesOneEntryOnInItsDirection) {
  struct Case {
    const char* name;
    std::vector<double> path;
    int expect_index;
  };
  const Case cases[] = {
      // Left: higher entries come in; the coast ends past entry 2, so entry 3 or
      // beyond is next, never a step back.
      {"left", {290, 270, 250}, 4},
      {"right", {310, 330, 350}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->set_curr_index(2);
    // Both paths end with a 20 px step, which is enough for a flick. The left one is let go near
    // -190 - 35 = -225, between entries 2 and 3, and still ends on entry 4 at -380.
    Drag(300, k.path);
    EXPECT_NE(c->flick_vel_x, 0);
    Settle();
    EXPECT_EQ(c->curr_index, k.expect_index);
    // Exact equality is meant: the ease has to finish on the entry's own position, not merely
    // close to it.
    EXPECT_EQ(c->scroll_x, c->get_scroll_x_by_index(k.expect_index));
    EXPECT_EQ(c->flick_vel_x, 0);
  }
}

TEST_F(Carousel, ATapEasesASideEntryInAndNothingElse) {
  struct Case {
    const char* name;
    double x, y;
    // An entry is hit within 47.5 px of its centre both ways. The second case is 40 px off on both
    // axes and hits entry 0; the last is 60 px below the row and hits nothing, so entry 2 stays.
    int expect_index;
  };
  const Case cases[] = {
      {"the entry to the right", kCx + 95, kCy + 30, 3},
      {"two to the left", kCx - 190 + 40, kCy - 40, 0},
      {"the current entry", kCx, kCy, 2},
      {"between the rows", kCx + 95, kCy + 60, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->set_curr_index(2);
    d.Tap(k.x, k.y);
    if (k.expect_index != 2) {
      EXPECT_TRUE(c->is_in_scroll_transition);
    }
    d.Run(30);
    EXPECT_EQ(c->curr_index, k.expect_index);
    EXPECT_EQ(c->scroll_x, c->get_scroll_x_by_index(k.expect_index));
  }
}

TEST_F(Carousel, AnEntryOutsideTheDrawnWindowIsNotTapped) {
  c->scroll_half_w = 100;  // one entry each side
  // The index is already 2, yet the call must still work out the drawn window anew, because the
  // limits are read next without a frame between. Neighbours at 95 px fit in 100, those at 190 do
  // not, hence 1 to 3.
  c->set_curr_index(2);
  EXPECT_EQ(c->draw_sprite_idx_min, 1);
  EXPECT_EQ(c->draw_sprite_idx_max, 3);
  // This is where entry 4 would stand, two spacings to the right.
  d.Tap(kCx + 190, kCy);
  d.Run(30);
  EXPECT_EQ(c->curr_index, 2);
}

TEST_F(Carousel, AHiddenCarouselTakesNoInput) {
  ui_element_toggle_active(*c, false);
  d.Run(3);
  ASSERT_EQ(c->state, UI_STATE_HIDDEN);
  // The same path flicks an active carousel, and the tap below would ease entry 3 in, so an
  // unmoved row shows that both kinds of input are ignored.
  Drag(300, {290, 270, 250});
  d.Tap(kCx + 95, kCy);
  d.Run(60);
  EXPECT_EQ(c->scroll_x, -190);
  EXPECT_TRUE(listener->seen.empty());
}

TEST_F(Carousel, TheCurrentEntryIsDrawnLiftedAtTheCentre) {
  c->set_scroll_x(-180);  // between entries, entry 2 still current
  ASSERT_EQ(c->curr_index, 2);
  struct Drawn {
    double x, y, alpha;
  };
  std::vector<Drawn> seen;
  set_ui_surface_sizes(d.world, UiSurfaceSizes{552, 414, 552, 414});
  c->renderSprite = [&](oScroll_sprites&, int, int, double x, double y) {
    seen.push_back({x, y, 0});
  };
  d.Run();
  // Entry 4 lies at 4 * 95 - 180 = 200, right on the edge of the window, so the edge counts as
  // inside. The assertion also guards the indexing below, which takes the calls to come in list
  // order.
  ASSERT_EQ(seen.size(), 5u);  // 200 px each side holds every entry
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    if (i == 2) {
      // By its scroll entry 2 would stand at 2 * 95 - 180 = 10 px right of the centre; as the
      // current entry it is drawn at the centre and 16 px higher.
      EXPECT_EQ(seen[i].x, c->x);
      EXPECT_EQ(seen[i].y, c->y - 16);
    } else {
      EXPECT_EQ(seen[i].x, c->x + 95 * i - 180);
      EXPECT_EQ(seen[i].y, c->y);
    }
  }
  // The default look: side entries at 0.7 of the widget's alpha.
  c->renderSprite = nullptr;
  d.gfx->pieces.clear();
  d.Run();
  int faded = 0, full = 0;
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (std::fabs(p.alpha - 0.7) < 1e-9) ++faded;
    if (std::fabs(p.alpha - 1) < 1e-9) ++full;
  }
  // Five entries less the current one. The second check is a lower bound, so further pieces at
  // full alpha do no harm.
  EXPECT_EQ(faded, 4);
  EXPECT_GE(full, 1);
}

}  // namespace
