// The screen tour's tools: devices built as the app builds them walk the
// screens through their own controls (taps at the widgets' places, Space,
// Backspace, drags), each settled page pictured and loosely checked, and
// each widget's box checked against a frame without it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "services/oKVL_FakeAds.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/oScroll_sprites.h"
#include "ui/oUI.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/oUI_Slider.h"

// Frames for a page to slide and fade in.
inline constexpr int kTourSettle = 50;

// Both devices of a group take each frame, so the network moves on for all.
inline bool TourRunUntil(ScreenDevice& d, const std::function<bool()>& done, int limit = 900) {
  for (int k = 0; k < limit && !done(); ++k) d.Run();
  return done();
}

inline bool TourWindowOpen(ScreenDevice& d, const char* layer) {
  eng::World::Scope s(d.world);
  return ui_overlay_is_active(std::string_view(layer));
}

inline int TourTeamSize(ScreenDevice& d) {
  eng::World::Scope s(d.world);
  const Game_Ctrl* gc = game_ctrl();
  return gc ? static_cast<int>(gc->team_sprites.size()) : 0;
}

// A finger down at one interface point, moved to another in small steps
// (each step a frame), and lifted there.
inline void TourDrag(ScreenDevice& d, double x0, double y0, double x1, double y1, int steps = 12) {
  d.input->Press(0, d.Wx(x0), d.Wy(y0));
  d.Run();
  for (int k = 1; k <= steps; ++k) {
    const double t = static_cast<double>(k) / steps;
    d.input->Move(0, d.Wx(x0 + (x1 - x0) * t), d.Wy(y0 + (y1 - y0) * t));
    d.Run();
  }
  d.input->Release(0);
  d.Run();
}

// The age slider's knob dragged to `age` on the open age window; its value after.
inline int TourDragAge(ScreenDevice& d, int age) {
  auto* slider = d.world.FindNamed<oUI_Slider>(kAgeSlider);
  if (!slider) return -1;
  const double x0 = slider->x, y0 = slider->y;
  const double to = age * slider->slider_width / (slider->max_value - slider->min_value);
  TourDrag(d, x0, y0, x0 + (to - slider->slider_x), y0);
  return slider->get_value();
}

// The desktop's stand-in ad closed by its "X" in the top-right corner.
inline void TourCloseAd(ScreenDevice& d) {
  d.TapGui(d.gfx->gui_width() - 30, 30);
  d.Run();
}

// The box a widget draws in, in interface pixels: its size (or its touch
// area, or its text) around its position, grown to 16 px at least, each way,
// since sprites and texts may be centred on the position.
struct TourBox {
  double x0, y0, x1, y1;
};
inline TourBox TourBoxOf(const oUI& u) {
  const double w = std::max({u.width, u.touch_area_w, u._text_w_curr_in_appsurface, 16.0});
  const double h = std::max({u.height, u.touch_area_h, u._text_h_curr_in_appsurface, 16.0});
  return {u.x - w, u.y - h, u.x + w, u.y + h};
}

// One frame's pixels (0xAARRGGBB, the window's size).
inline std::vector<std::uint32_t> TourFrame(ScreenDevice& d) {
  d.gfx->SetKeepFrames(true);
  d.Run();
  std::vector<std::uint32_t> px = d.gfx->last_frame();
  d.gfx->SetKeepFrames(false);
  return px;
}

template <class F>
inline void TourForBox(ScreenDevice& d, const TourBox& b, F&& f) {
  const int w = static_cast<int>(d.gfx->display_width());
  const int h = static_cast<int>(d.gfx->display_height());
  const int x0 = std::max(0, static_cast<int>(d.Wx(b.x0))),
            x1 = std::min(w, static_cast<int>(d.Wx(b.x1)));
  const int y0 = std::max(0, static_cast<int>(d.Wy(b.y0))),
            y1 = std::min(h, static_cast<int>(d.Wy(b.y1)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) f(std::size_t(y) * w + x);
  }
}

// Pixels of the widget's box that change when the widget is left out of one
// frame: what it draws there, whatever lies behind it.
inline int TourDrawnByWidget(ScreenDevice& d, oUI& u, std::optional<TourBox> in = {}) {
  const TourBox box = in ? *in : TourBoxOf(u);
  const std::vector<std::uint32_t> with = TourFrame(d);
  const bool was = u.visible;
  u.visible = false;
  const std::vector<std::uint32_t> without = TourFrame(d);
  u.visible = was;
  int n = 0;
  TourForBox(d, box, [&](std::size_t i) { n += (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF); });
  return n;
}

// The same, looked at again a third of a second later while nothing shows:
// a blinking widget may be in its dark phase.
inline int TourShownByWidget(ScreenDevice& d, oUI& u, std::optional<TourBox> in = {}) {
  int n = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if ((n = TourDrawnByWidget(d, u, in)) > 20) break;
    d.Run(20);
  }
  return n;
}

// Every widget fully shown on the settled screen, each left out of a frame in
// turn: the ones whose box does not change, by type and text key. `except` lists types that draw
// through others (an emitter's widget, a list that draws by its entries).
inline std::vector<std::string> TourWidgetsDrawingNothing(
    ScreenDevice& d, const std::vector<std::string>& except = {}) {
  std::vector<eng::InstanceId> shown;
  d.world.ForEach<oUI>([&](oUI* u) {
    if (!u->visible || u->state != UI_STATE_ACTIVE || u->image_alpha <= 0) return;
    if (std::find(except.begin(), except.end(), u->type().name) != except.end()) return;
    shown.push_back(u->id());
  });
  std::vector<std::string> names;
  for (eng::InstanceId id : shown) {
    oUI* u = d.world.Find<oUI>(id);
    if (!u || TourShownByWidget(d, *u) > 20) continue;
    std::string name = u->type().name;
    if (u->text_key) name += " \"" + *u->text_key + "\"";
    names.push_back(name);
  }
  return names;
}

// The carousel draws its side entries across its drawn window.
inline int TourCarouselDrawn(ScreenDevice& d, oScroll_sprites& c) {
  return TourShownByWidget(d, c,
                           TourBox{c.x - c.scroll_half_w, c.y - c.sprite_touch_half_wh - 16,
                                   c.x + c.scroll_half_w, c.y + c.sprite_touch_half_wh + 16});
}

// Pixels of the box within `tol` of a colour on each channel.
inline int TourColourIn(ScreenDevice& d, const std::vector<std::uint32_t>& px, const TourBox& box,
                        eng::Color c, int tol = 24) {
  const int r = eng::ColorRed(c), g = eng::ColorGreen(c), b = eng::ColorBlue(c);
  int n = 0;
  TourForBox(d, box, [&](std::size_t i) {
    const std::uint32_t p = px[i];
    n += std::abs(int((p >> 16) & 255) - r) <= tol && std::abs(int((p >> 8) & 255) - g) <= tol &&
         std::abs(int(p & 255) - b) <= tol;
  });
  return n;
}

// The luminance contrast of two colours, 1 (none) to 21 (black on white).
inline double TourContrast(std::uint32_t a, std::uint32_t b) {
  auto lum = [](std::uint32_t p) {
    auto ch = [](double c) {
      c /= 255;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch((p >> 16) & 255) + 0.7152 * ch((p >> 8) & 255) + 0.0722 * ch(p & 255);
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// --- A settled page's geometry, read from the widgets' boxes and the
// texts' measured extents (not from pixels).

// A widget by type and text key, as the findings name it.
inline std::string TourWho(const oUI& u) {
  std::string name = u.type().name;
  if (u.text_key) name += " \"" + *u.text_key + "\"";
  return name;
}

inline bool TourShown(const oUI& u) {
  return u.visible && u.state == UI_STATE_ACTIVE && u.image_alpha > 0;
}

inline bool TourOverlap(const TourBox& a, const TourBox& b, double slack = 1) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack &&
         std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
}

inline bool TourInside(const TourBox& in, const TourBox& box, double slack = 1) {
  return in.x0 >= box.x0 - slack && in.y0 >= box.y0 - slack && in.x1 <= box.x1 + slack &&
         in.y1 <= box.y1 + slack;
}

inline void TourGrow(std::optional<TourBox>& box, const TourBox& b) {
  if (!box) {
    box = b;
    return;
  }
  box->x0 = std::min(box->x0, b.x0), box->y0 = std::min(box->y0, b.y0);
  box->x1 = std::max(box->x1, b.x1), box->y1 = std::max(box->y1, b.y1);
}

// The touch area's rectangle (a circle's box), interface pixels.
inline TourBox TourTouchBox(const oUI& u) {
  const double l = u.x + u.touch_area_x_offset, t = u.y + u.touch_area_y_offset;
  if (u.touch_area_is_circular) return {l, t, l + u.touch_area_w, t + u.touch_area_h};
  return {l, t, u.x + u.touch_area_w, u.y + u.touch_area_h};
}

// The box a widget's texts belong in: its sprite where it draws one, else its
// width and height from its corner; a clickable widget's touch area counts
// too (a link's text beside its icon). None for a bare text.
inline std::optional<TourBox> TourWidgetBox(ScreenDevice& d, const oUI& u) {
  std::optional<TourBox> box;
  const eng::SpriteDef* s = u.sprite_index >= 0 ? d.gfx->sprite(u.sprite_index) : nullptr;
  if (s) {
    const double l = u.x + u.spr_offset_x - s->xorigin * u.image_xscale;
    const double t = u.y + u.spr_offset_y - s->yorigin * u.image_yscale;
    const double r = l + s->width * u.image_xscale, b = t + s->height * u.image_yscale;
    TourGrow(box, {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
  } else if (u.width > 0 && u.height > 0) {
    TourGrow(box, {u.x, u.y, u.x + u.width, u.y + u.height});
  }
  if (!u.display_only && u.touch_area_w > 0 && u.touch_area_h > 0) TourGrow(box, TourTouchBox(u));
  return box;
}

struct TourText {
  eng::InstanceId widget;
  std::string who;
  std::string text;
  TourBox box;  // interface pixels
  // A number text, drawn with the sprite (a counter beside its icon);
  // the others are the widget's localised texts.
  bool number = false;
};

// The texts shown widgets draw in one frame, in interface pixels.
inline std::vector<TourText> TourTexts(ScreenDevice& d) {
  d.gfx->KeepTextExtents([&d] {
    const eng::Instance* self = d.world.self();
    return self ? self->id() : eng::kNoInstance;
  });
  d.Run();
  const std::vector<eng::Graphics::TextExtent> drawn = d.gfx->text_extents();
  d.gfx->KeepTextExtents(nullptr);
  std::vector<TourText> out;
  const double gw = d.gfx->gui_width();
  for (const eng::Graphics::TextExtent& e : drawn) {
    const oUI* u = d.world.Find<oUI>(e.drawer);
    if (!u || !TourShown(*u) || e.alpha <= 0.05) continue;
    if (e.text.find_first_not_of(" \n") == std::string::npos) continue;
    const double tw = e.target == eng::kNoSurface ? d.gfx->display_width()
                                                  : d.gfx->SurfaceWidth(e.target);
    if (tw <= 0) continue;
    const double k = gw / tw;
    const bool number = !ui_surface().empty() && e.target == ui_surface()[0];
    out.push_back(
        {u->id(), TourWho(*u), e.text, {e.x0 * k, e.y0 * k, e.x1 * k, e.y1 * k}, number});
  }
  return out;
}

// Where the desktop's banner stands while it shows (the middle half of the
// interface's width, the bottom 50 px), else none.
inline std::optional<TourBox> TourBanner(ScreenDevice& d) {
  for (const oKVL_FakeAds* ads : d.world.All<oKVL_FakeAds>()) {
    if (!ads->banner_shown) continue;
    const double gw = d.gfx->gui_width(), gh = d.gfx->gui_height();
    return TourBox{gw / 4, gh - FAKE_BANNER_HEIGHT, gw * 3 / 4, gh};
  }
  return std::nullopt;
}

// One fault of a page: its key names the page, the widget and the kind (the
// known cases below are keyed so); the detail says where.
struct TourFinding {
  std::string key;
  std::string detail;
};

inline std::string TourBoxText(const TourBox& b) {
  auto n = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(b.x0) + ", " + n(b.y0) + ")-(" + n(b.x1) + ", " + n(b.y1) + ")";
}

// A settled page's faults: a label that runs out of its widget's box, two
// texts over each other, a clickable widget or a text under the banner.
// Line boxes carry the font's leading, so neighbours may share 3 px.
inline std::vector<TourFinding> TourGeometryFaults(ScreenDevice& d, const std::string& page) {
  std::vector<TourFinding> out;
  const std::vector<TourText> texts = TourTexts(d);
  for (const TourText& t : texts) {
    const oUI* u = d.world.Find<oUI>(t.widget);
    if (!u || t.number) continue;
    const std::optional<TourBox> box = TourWidgetBox(d, *u);
    if (box && !TourInside(t.box, *box))
      out.push_back({page + " | " + t.who + " | runs out of its box",
                     "\"" + t.text + "\" " + TourBoxText(t.box) + " outside " + TourBoxText(*box)});
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const TourText &a = texts[i], &b = texts[j];
      // One widget may stack a text on itself (an outline under its fill).
      if (a.widget == b.widget && a.text == b.text) continue;
      if (!TourOverlap(a.box, b.box, 3)) continue;
      out.push_back({page + " | " + a.who + " over " + b.who,
                     "\"" + a.text + "\" " + TourBoxText(a.box) + " and \"" + b.text + "\" " +
                         TourBoxText(b.box)});
    }
  }
  if (const std::optional<TourBox> banner = TourBanner(d)) {
    d.world.ForEach<oUI>([&](oUI* u) {
      if (!TourShown(*u) || u->display_only) return;
      if (TourOverlap(TourTouchBox(*u), *banner))
        out.push_back({page + " | " + TourWho(*u) + " | under the banner",
                       "touch area " + TourBoxText(TourTouchBox(*u))});
    });
    for (const TourText& t : texts) {
      if (TourOverlap(t.box, *banner))
        out.push_back({page + " | " + t.who + " | text under the banner",
                       "\"" + t.text + "\" " + TourBoxText(t.box)});
    }
  }
  return out;
}

// Faults of pages whose mends are under way elsewhere, by page and widget:
// each is taken off once its mend is in.
inline const std::vector<std::string>& TourKnownFaults() {
  static const std::vector<std::string> known = {};
  return known;
}

// The pictures of one tour: each named after its room or window, written
// once the page has settled, and checked loosely.
struct TourAlbum {
  explicit TourAlbum(std::filesystem::path folder, std::vector<std::string> more_except = {})
      : dir(std::move(folder)) {
    except.insert(except.end(), more_except.begin(), more_except.end());
  }
  // A known fault of a page pictured here that no longer shows is mended:
  // its entry goes.
  ~TourAlbum() {
    for (const std::string& key : TourKnownFaults()) {
      const std::string page = key.substr(0, key.find(" | "));
      if (std::find(shots.begin(), shots.end(), page) == shots.end()) continue;
      if (std::find(seen_known.begin(), seen_known.end(), key) != seen_known.end()) continue;
      ADD_FAILURE() << "no longer seen, take it off the known faults: " << key;
    }
  }

  // `also_except`: types this page shows that draw nothing of their own here.
  void Picture(ScreenDevice& d, const std::string& name, int settle = kTourSettle,
               std::vector<std::string> also_except = {}) {
    SCOPED_TRACE(name);
    d.Run(settle);
    const auto file = dir / (name + ".png");
    ASSERT_TRUE(d.Shoot(file));
    PictureStats now = ReadPicture(file);
    ASSERT_TRUE(now.loaded);
    EXPECT_GT(now.varied, 0.01) << "a blank picture";
    if (last.loaded) {
      EXPECT_GT(PictureDifference(now, last), 0.01) << "the same picture as before";
    }
    last = std::move(now);
    shots.push_back(name);
    // Every widget the page shows draws something in its box.
    if (!sweep) return;
    std::string unseen;
    also_except.insert(also_except.end(), except.begin(), except.end());
    for (const std::string& w : TourWidgetsDrawingNothing(d, also_except)) unseen += "\n  " + w;
    EXPECT_TRUE(unseen.empty()) << "shown but drawing nothing in its box:" << unseen;
    CheckGeometry(d, name);
    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("RUQ_TOUR_PICTURES")) {
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }

  // The page's texts and clickable widgets where a player can read and reach
  // them; the known faults are let pass (each one reported once seen).
  void CheckGeometry(ScreenDevice& d, const std::string& page) {
    std::string faults;
    for (const TourFinding& f : TourGeometryFaults(d, page)) {
      const auto& known = TourKnownFaults();
      if (std::find(known.begin(), known.end(), f.key) != known.end()) {
        seen_known.push_back(f.key);
        continue;
      }
      faults += "\n  " + f.key + ": " + f.detail;
    }
    EXPECT_TRUE(faults.empty()) << "texts and buttons out of place:" << faults;
  }

  std::filesystem::path dir;
  std::vector<std::string> seen_known;
  // The host list draws by its entries, the carousel its side entries well
  // outside its own box (TourCarouselDrawn looks there), a particle widget
  // through the interface's particle system.
  std::vector<std::string> except{"Btn_player_group_ctrl", "oScroll_sprites", "oUI_ParticleCtrl"};
  bool sweep = true;
  PictureStats last;
  std::vector<std::string> shots;
};

// From the start to the lobby as a player gets there: the age dragged to an
// adult's and confirmed, the agreement accepted, the title tapped. With an
// album, each page on the way is pictured.
inline void TourToLobby(ScreenDevice& d, TourAlbum* album = nullptr) {
  ASSERT_TRUE(d.RunUntilRoom(Privacy, 900));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(d, "Win_Age"); }));
  d.Run(kTourSettle);
  EXPECT_EQ(TourDragAge(d, 40), 40);
  if (album) album->Picture(d, "Win_Age", 5);
  ASSERT_TRUE(d.TapNamed(kAgeButton));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(d, "UI_Agreement"); }));
  if (album)
    album->Picture(d, "UI_Agreement");
  else
    d.Run(kTourSettle);
  ASSERT_TRUE(d.TapNamed(kAgreementAccept));
  ASSERT_TRUE(d.RunUntilRoom(Cover, 300));
  if (album)
    album->Picture(d, "Cover");
  else
    d.Run(kTourSettle);
  d.TapGui(30, 380);  // nothing there
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  d.Run(kTourSettle);
}
