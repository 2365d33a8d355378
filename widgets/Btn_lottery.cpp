/*
 * Offers two ways on from a lottery result, and both hide when the character is new. The redraw
 * button goes from its click to ShowAD or ShowVideo, listens for that show's events, and opens the
 * lottery window once the interstitial is closed or the video watched. The coin button pays
 * through Collect, where a flag keeps the coins to one payment, and then goes to the lobby. Each
 * learns the result through setLotteryResult.
 */
#include "widgets/Btn_lottery.h"

#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "services/analytics_fn.h"
#include "services/character_fn.h"
#include "services/kvl_ads_fn.h"
#include "services/oKVL_Ads.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/text_fit.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_lottery_repeat);
ENG_REGISTER(Btn_lottery_to_gold);

// --- The redraw offer.

namespace {

// The two offers are drawn as cards: their black and red texts read on the
// pale face, inside the cards' blue line.
void DrawOfferFace(oUI& b) {
  draw_9slice(ui_sprite("s_card_bg"), b.x, b.y, b.x + b.width, b.y + b.height, b.image_blend,
              b.image_alpha);
  draw_9slice(ui_sprite("s_card_line"), b.x, b.y, b.x + b.width, b.y + b.height,
              eng::MakeColor(0, 187, 255), b.image_alpha);
}

}  // namespace

// With the text centred at 26, the margin of 2 leaves 24 on either side, so the width allowed is 2
// * (26 - 2) = 48.
void Btn_lottery_repeat::AfterRefreshText() {
  // Centred on its point, 2 px inside the card's left edge at most.
  fit_text_to_width(*this, 2 * (_text_offset_x - 2), fitting_);
}

void Btn_lottery_repeat::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 132, 72);
  anchor = 4;
  tag_spr = ui_sprite("s_msg_tag_ad");
  is_ad = true;
  text_key = "new";
  _color = eng::MakeColor(255, 0, 0);
  _font_size = 0;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_TOP;
  _text_offset_x = 26;
  _text_offset_y = 36;
  _number_text = "70%";
  _number_color = {eng::MakeColor(255, 0, 0)};
  _number_halign = UI_ALIGN_CENTER;
  // Past the box's middle: 132 / 2 + 26 = 92.
  _number_offset_x = width / 2 + 26;
  _number_offset_y = 22;
  // Gives the starting state; the load events followed from the next line on keep it current.
  is_disabled = !Kavelin_IsInterstitialLoaded();
  kvle_addEventListener(oKVL_AdManager::StaticType(), this);
  ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_lottery_repeat&>(self);
    // Read at the click, so is_ad_30 may still be changed after creation.
    if (b.is_ad_30)
      b.ShowVideo();
    else
      b.ShowAD();
  };
  ui_relayout(*this);
}

void Btn_lottery_repeat::setLotteryResult(int result) {
  lottery_type = result;
  visible = result != LOTTERY_RESULT_NEW && !get_char_spr_list(true).empty();
  _number_text = result == LOTTERY_RESULT_DUPLICATE_AGAIN ? "100%" : "70%";
}

void Btn_lottery_repeat::ShowAD() {
  // With nothing loaded the click just disables the button; a later load event enables it again.
  if (!Kavelin_IsInterstitialLoaded()) {
    is_disabled = true;
    return;
  }
  is_disabled = false;
  // Carries the odds shown on the button, as in "lottery_repeat70%".
  ga_set_ad_msg("lottery_repeat" + _number_text.value_or(""));
  // The flag and the listener are in place before the show, so a close that comes back at once is
  // still heard.
  listening_shows = true;
  kvle_addEventListener(oKVL_Ads::StaticType(), this);
  Kavelin_ShowInterstitial();
}

// The rewarded twin of ShowAD; here the redraw hangs on the watched event, not on the close.
void Btn_lottery_repeat::ShowVideo() {
  if (!Kavelin_IsRewardedVideoLoaded()) {
    is_disabled = true;
    return;
  }
  is_disabled = false;
  listening_shows = true;
  kvle_addEventListener(oKVL_Ads::StaticType(), this);
  Kavelin_ShowRewardedVideo();
}

void Btn_lottery_repeat::BtnClickHandler() {
  open_window_lottery(true);
}

// Ends the wait for one show, whatever its outcome; the next ShowAD or ShowVideo starts listening
// anew.
void Btn_lottery_repeat::StopListening() {
  ga_clear_ad_msg();
  listening_shows = false;
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
}

void Btn_lottery_repeat::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*,
                                          const eng::Value& params) {
  const int id = static_cast<int>(params.Get("id").AsNumber(-1));
  if (&ns == &oKVL_AdManager::StaticType()) {
    // The button follows the loads of the ad kind it would show; news of the other kind leaves it
    // as it is.
    if (is_ad_30) {
      if (id == EV_ADLOAD_REWARDED_LOADED) is_disabled = false;
      if (id == EV_ADLOAD_REWARDED_FAILED || id == EV_ADLOAD_REWARDED_USED) is_disabled = true;
    } else {
      if (id == EV_ADLOAD_INTERSTITIAL_LOADED) is_disabled = false;
      if (id == EV_ADLOAD_INTERSTITIAL_FAILED || id == EV_ADLOAD_INTERSTITIAL_USED)
        is_disabled = true;
    }
    return;
  }
  // Shows are heard only from this button's own show to that ad's end.
  if (&ns != &oKVL_Ads::StaticType() || !listening_shows) return;
  if (is_ad_30) {
    // A video closed without being watched ends the listening but opens no window. Once watched
    // has been handled, a close that follows finds listening_shows false and is dropped.
    if (id == EV_ADSHOW_REWARDED_WATCHED) BtnClickHandler();
    if (id == EV_ADSHOW_REWARDED_WATCHED || id == EV_ADSHOW_REWARDED_FAILED ||
        id == EV_ADSHOW_REWARDED_CLOSED)
      StopListening();
  } else {
    // An interstitial counts as seen when it closes; a failed one ends the listening without a
    // redraw.
    if (id == EV_ADSHOW_INTERSTITIAL_CLOSED) BtnClickHandler();
    if (id == EV_ADSHOW_INTERSTITIAL_CLOSED || id == EV_ADSHOW_INTERSTITIAL_FAILED) StopListening();
  }
}

// Drops the show listener too, since the button may go away while its ad is still up.
void Btn_lottery_repeat::OnCleanUp() {
  kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
  kvle_removeEventListener(oKVL_Ads::StaticType(), this);
}

// The face goes first, as it would cover the picture, the ad tag and the odds if drawn later.
void Btn_lottery_repeat::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawOfferFace(*this);
  DrawOwnSprite();
  ui_draw_centred(*this, ui_sprite("s_msg_lottery"), 0, x + width / 2 - 20, y + height / 2);
  if (tag_spr >= 0) ui_draw_centred(*this, tag_spr, 0, x + 20, y + 12);
  draw_number_text();
}

// --- The coins instead.

void Btn_lottery_to_gold::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 132, 72);
  anchor = 4;
  sticker_spr = ui_sprite("s_p01");
  ClickHandler = [](oUI& self) { static_cast<Btn_lottery_to_gold&>(self).Collect(); };
  ui_relayout(*this);
}

void Btn_lottery_to_gold::setLotteryResult(int result) {
  lottery_type = result;
  visible = result != LOTTERY_RESULT_NEW;
  // Puts the offer back to 100 for each result, whatever was set before.
  set_gold_num(100);
}

// Change the amount through here: the drawn text is kept apart from gold_num, and setting the
// field alone would leave the old number on the card.
void Btn_lottery_to_gold::set_gold_num(double n) {
  gold_num = n;
  gold_num_text = eng::NumberToString(n);
}

// The flag guards the coins and their analytics event, not the room change, so a second call still
// leads to the lobby.
void Btn_lottery_to_gold::Collect() {
  // One tap may reach it twice (the window's OK also runs it): pay once.
  if (!paid) {
    paid = true;
    ui_add_saved_coins(gold_num);
    ga_earn_coins(gold_num, "duplicate_character");
  }
  ui_room_goto(Lobby);
}

void Btn_lottery_to_gold::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  DrawOfferFace(*this);
  DrawOwnSprite();
  ui_draw_centred(*this, sticker_spr, 0, x + 40, y + height / 2);
  ui_draw_centred(*this, ui_sprite("s_icon_gold_s"), 0, x + 90, y + 14);
  g.SetFont("number_m");
  g.SetColor(eng::kBlack);
  g.SetAlpha(image_alpha);
  g.DrawText(x + 70, y + height / 2 - 5, ">");
  g.DrawText(x + 86, y + height / 2 + 5, gold_num_text);
  // Alpha belongs to the shared Graphics, so it goes back to 1 for later drawing.
  g.SetAlpha(1);
}
