/*
 * Keeps one booster tile in step with the item data and the ad state, and paints it by hand. A
 * carousel event has UpdateItem copy the item's figures into fields, from which UpdateItemTag
 * derives the tag, frame, check icon and enabled state that DrawTile shows. BtnClickHandler flips
 * the selection through toggle, first adding one item if the tile is in its ad state; the close of
 * an interstitial begun in ShowAD takes the same path. Ad listeners come and go behind two flags,
 * so adds and removes stay paired until OnCleanUp.
 */
#include "widgets/Btn_cover_Item.h"

#include <cmath>
#include <string>

#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "engine/world.h"
#include "services/analytics_fn.h"
#include "services/item_fn.h"
#include "services/kvl_ads_fn.h"
#include "services/oKVL_Ads.h"
#include "ui/oScroll_sprites.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_fn.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_cover_Item);

namespace {

// Added to the measured count text, or to the unlimited icon, to give the tag's width.
constexpr double kTagPadText = 14;
constexpr double kTagPadUnlimited = 11;
constexpr int kSparkEvery = 25;

// Cosmetic only: every device draws its own sparkles, never from the stream
// that decides play.
int NextStarInterval(eng::World& w) {
  return static_cast<int>(w.cosmetic_random().IntRange(55, 80));
}

}  // namespace

void Btn_cover_Item::OnCreate() {
  Btn_cover_96x96::OnCreate();
  anchor = 4;
  check_icon_spr = ui_sprite("s_item_check");
  kvle_addEventListener(oScroll_sprites::StaticType(), this);
  _part_star_time_sep = NextStarInterval(world());
  const ParticlesFn& p = particles_fn();
  // With no particle system the slots stay KVL_NONE, and Sparkle skips them.
  if (p.ui_ps != KVL_NONE) {
    for (int& e : emitters_) e = world().particles().CreateEmitter(p.ui_ps);
  }
}

void Btn_cover_Item::OnCleanUp() {
  FollowAdLoads(false);
  FollowAdShows(false);
  kvle_removeEventListener(oScroll_sprites::StaticType(), this);
  for (int& e : emitters_) {
    if (e != KVL_NONE) world().particles().DestroyEmitter(e);
    // Forgotten once destroyed, so a repeated cleanup would not destroy the same emitter twice.
    e = KVL_NONE;
  }
  Btn_cover_96x96::OnCleanUp();
}

void Btn_cover_Item::UpdateItem(int id) {
  // Ids run from 0 to ITEM_DASH_TIME inclusive; with one outside that range the tile keeps the
  // item it had.
  if (id == KVL_NONE || id < 0 || id > ITEM_DASH_TIME) return;
  item_idx = id;
  item_lvl = get_item_lvl(id);
  main_sprite = get_item_sprite(id, 2, item_lvl);
  item_num = get_item_num(id);
  item_unlimited = get_item_is_unlimited_num(id);
  item_is_selected = get_item_is_selected(id) == 1;
  item_num_used = 0;
  set_item_part_color(id);
  UpdateItemTag(item_is_selected);
}

// Derives the tile's look from item_num, item_unlimited and sel. The selected unit counts as used:
// 3 owned and selected shows 2. With 1 owned and selected nothing is left, so there is no count
// tag, and no ad offer either, since that needs an unselected tile.
void Btn_cover_Item::UpdateItemTag(bool sel) {
  item_num_used = sel ? 1 : 0;
  const double left = item_num - item_num_used;
  num_tag_spr =
      left > 0 || item_unlimited ? ui_sprite(sel ? "s_num_tag_sel" : "s_num_tag") : KVL_NONE;
  is_ad = !sel && item_num <= 0 && !item_unlimited;
  tag_spr = is_ad ? ui_sprite("s_tag_ad") : KVL_NONE;
  frame_color = sel ? kItemFrameSelected : kItemFrameUnselected;
  check_icon_spr = ui_sprite(sel ? "s_item_check_on" : "s_item_check");
  eng::Graphics& g = world().graphics();
  if (item_unlimited) {
    num_text.clear();
    num_tag_width = g.SpriteWidth(ui_sprite("s_icon_unlimited")) + kTagPadUnlimited;
    display_only = true;
  } else {
    display_only = false;
    if (num_tag_spr != KVL_NONE) {
      num_text = std::to_string(static_cast<long long>(left));
      // TextWidth is given no font, so the one DrawTile uses for the count is set first.
      g.SetFont("number");
      num_tag_width = g.TextWidth(num_text) + kTagPadText;
    } else {
      num_text.clear();
      num_tag_width = 0;
    }
  }
  if (is_ad) {
    // Load events tell of later changes, so the present state is read here before they are
    // followed.
    is_disabled = !Kavelin_IsInterstitialLoaded();
    FollowAdLoads(true);
  } else {
    is_disabled = false;
    FollowAdLoads(false);
  }
}

// No argument flips the selection. Unselecting passes with any stock, but selecting needs a count
// above 0 or an unlimited item; otherwise it returns with nothing stored and no event raised.
void Btn_cover_Item::toggle(std::optional<bool> sel) {
  if (item_idx == KVL_NONE) return;
  const bool v = sel.value_or(!item_is_selected);
  if (v && item_num <= 0 && !item_unlimited) return;
  item_is_selected = v;
  set_item_is_selected(item_idx, v);
  UpdateItemTag(v);
  // Raised last, so a listener finds the fields and the item data already changed.
  kvle_dispatchEvent(EV_ITEM_TILE_TOGGLED, {}, Btn_cover_Item::StaticType(), this);
}

void Btn_cover_Item::BtnClickHandler() {
  if (item_idx == KVL_NONE) return;
  // Must come before toggle, which refuses to select at count 0: here 0 becomes 1, the selection
  // passes, and UpdateItemTag then ends the ad state.
  if (is_ad) {
    // The reward of a watched interstitial.
    item_num += 1;
    set_item_num(item_idx, item_num);
  }
  toggle();
  // One save covers both the new count and the new selection.
  kvl_gamedata_save();
}

// Pays nothing itself: the item is added when the close event arrives. With no interstitial loaded
// the tile is disabled and a tip opens.
void Btn_cover_Item::ShowAD() {
  if (Kavelin_IsInterstitialLoaded()) {
    ga_set_ad_msg("cover_item" + std::to_string(item_idx));
    is_disabled = false;
    // Listening first: with ads off the close comes back at once.
    FollowAdShows(true);
    Kavelin_ShowInterstitial();
  } else {
    is_disabled = true;
    open_tip_msg("err_ads");
  }
}

// UpdateItemTag asks for the same state again and again; the flag turns the repeats into no-ops,
// so one add is matched by one remove.
void Btn_cover_Item::FollowAdLoads(bool on) {
  if (on == following_loads_) return;
  following_loads_ = on;
  if (on)
    kvle_addEventListener(oKVL_AdManager::StaticType(), this);
  else
    kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
}

void Btn_cover_Item::FollowAdShows(bool on) {
  if (on == following_shows_) return;
  following_shows_ = on;
  if (on)
    kvle_addEventListener(oKVL_Ads::StaticType(), this);
  else
    kvle_removeEventListener(oKVL_Ads::StaticType(), this);
}

// Event ids are numbered per namespace, so the namespace is compared before an id means anything.
// A missing id reads as -1.
void Btn_cover_Item::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                      const eng::Value& params) {
  const int id = static_cast<int>(params.Get("id").AsNumber(-1));
  if (&ns == &oScroll_sprites::StaticType()) {
    // A missing index becomes KVL_NONE, which UpdateItem ignores.
    const int index = static_cast<int>(params.Get("curr_index").AsNumber(KVL_NONE));
    UpdateItem(index);
    set_ui_cookie("i_idx", eng::Value(static_cast<double>(index)));
    eng::World& w = world();
    if (oUI* name = w.Find<oUI>(name_label)) name->set_text(get_item_name_text(index).AsText());
    if (oUI* descr = w.Find<oUI>(descr_label)) descr->set_text(get_item_descr_text(index).AsText());
    return;
  }
  // Ad events change nothing on a tile that is not offering an ad.
  if (!is_ad) return;
  if (&ns == &oKVL_AdManager::StaticType()) {
    if (id == EV_ADLOAD_INTERSTITIAL_LOADED) is_disabled = false;
    if (id == EV_ADLOAD_INTERSTITIAL_FAILED || id == EV_ADLOAD_INTERSTITIAL_USED)
      is_disabled = true;
  } else if (&ns == &oKVL_Ads::StaticType()) {
    if (id == EV_ADSHOW_INTERSTITIAL_FAILED) {
      ga_clear_ad_msg();
      FollowAdShows(false);
    } else if (id == EV_ADSHOW_INTERSTITIAL_CLOSED) {
      // Runs while is_ad is still true, which is what makes BtnClickHandler add the item before
      // selecting it. A failed show skips this and pays nothing.
      BtnClickHandler();
      ga_clear_ad_msg();
      FollowAdShows(false);
    }
  }
}

void Btn_cover_Item::OnUpdate() {
  Btn_cover_96x96::OnUpdate();
  // The base update may leave the tile dead; then it emits no more sparkles.
  if (!alive()) return;
  Sparkle();
}

void Btn_cover_Item::Sparkle() {
  // Counted before the hidden test, so the count goes on while the tile is out of sight.
  ++frame_elapsed;
  if (state == UI_STATE_HIDDEN) return;
  eng::Particles& ps = world().particles();
  const double gw = world().graphics().gui_width();
  // Turns GUI units into particle view units: a view 720 wide over a GUI 360 wide gives k = 2, so
  // a centre at 100 lands at 200. A GUI width of 0 falls back to 1.
  const double k = gw > 0 ? particles_view_width() / gw : 1;
  const double cx = (x + width / 2) * k, cy = (y + height / 2) * k;
  auto burst = [&](int slot, int type, double x1, double x2, double y1, double y2) {
    const int e = emitters_[slot];
    const int handle = pt_handle(type);
    // A missing emitter or particle type drops the burst without an error.
    if (e == KVL_NONE || !ps.EmitterExists(e) || handle == KVL_NONE) return;
    ps.SetRegion(e, x1, x2, y1, y2);
    ps.Burst(e, handle, 1);
  };
  if (frame_elapsed % kSparkEvery == 0) {
    burst(0, PT_ITEM_SPARK_RIGHT, cx + 15 * k, cx + 25 * k, cy - 20 * k, cy + 20 * k);
    burst(1, PT_ITEM_SPARK_LEFT, cx - 25 * k, cx - 15 * k, cy - 20 * k, cy + 20 * k);
  }
  // The test for a positive interval also keeps the modulo from dividing by zero.
  if (_part_star_time_sep > 0 && frame_elapsed % _part_star_time_sep == 0) {
    burst(2, PT_ITEM_SPARK_STAR, cx - 40 * k, cx + 40 * k, cy + 10 * k, cy + 30 * k);
    _part_star_time_sep = NextStarInterval(world());
  }
}

void Btn_cover_Item::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    DrawTile();
    return;
  }
  Btn_cover_96x96::OnUserEvent(number);
}

// Paints from back to front: face, ring, ad tag, picture, count tag, check icon. The corner is
// rounded to whole units, and pressed_offset_y moves the whole tile together.
void Btn_cover_Item::DrawTile() {
  eng::Graphics& g = world().graphics();
  const double x0 = std::round(x), y0 = std::round(y + pressed_offset_y);
  draw_9slice(ui_sprite("s_card_bg"), x0, y0, x0 + width, y0 + height);
  // The line is a ring: over the whole box, around the face.
  draw_9slice(ui_sprite("s_card_line"), x0, y0, x0 + width, y0 + height, frame_color);
  if (tag_spr != KVL_NONE && !display_only)
    g.DrawSprite(tag_spr, 0, x0 + 10, y0 + 6, 1, 1, 0, image_blend, image_alpha);
  if (main_sprite >= 0) {
    const eng::SpriteDef* s = g.sprite(main_sprite);
    // Cancels the sprite's own origin: a 60 wide sprite with its origin at 0 gives ox = -30, so
    // its middle falls on the tile's middle.
    const double ox = s ? s->xorigin - s->width / 2.0 : 0,
                 oy = s ? s->yorigin - s->height / 2.0 : 0;
    g.DrawSprite(main_sprite, 0, x0 + width / 2 + ox, y0 + height / 2 - 3 + oy, 1, 1, 0,
                 image_blend, image_alpha);
  }
  if (num_tag_spr != KVL_NONE && num_tag_width > 0) {
    const double tx = x0 - 5, ty = y0 - 5;
    draw_3slice(num_tag_spr, tx, ty, tx + num_tag_width);
    const double mid_x = tx + num_tag_width / 2, mid_y = ty + g.SpriteHeight(num_tag_spr) / 2.0;
    if (item_unlimited) {
      g.DrawSprite(ui_sprite("s_icon_unlimited"), 0, mid_x, mid_y, 1, 1, 0, image_blend,
                   image_alpha);
    } else if (!num_text.empty()) {
      g.SetFont("number");
      g.SetColor(eng::kWhite);
      g.SetAlpha(image_alpha);
      g.SetHAlign(eng::HAlign::kCenter);
      g.SetVAlign(eng::VAlign::kMiddle);
      g.DrawText(mid_x, mid_y, num_text);
      // Alignment and alpha are set on the shared Graphics, so they are put back for whatever
      // draws next.
      g.SetHAlign(eng::HAlign::kLeft);
      g.SetVAlign(eng::VAlign::kTop);
      g.SetAlpha(1);
    }
  }
  g.DrawSprite(check_icon_spr, 0, x0 + width, y0, 1, 1, 0, image_blend, image_alpha);
}
