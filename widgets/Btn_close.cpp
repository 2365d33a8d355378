/*
 * Pays what a reward window holds and then leaves it. The click passes the button's layer name to
 * pay_reward_window, which looks up the item button or the gold displays and has them pay through
 * their own PayOnce. Paying comes before the change of screen, while those widgets can still be
 * found.
 */
#include "widgets/Btn_close.h"

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Green.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_close);

namespace {

void PayItem() {
  eng::World& w = eng::World::Current();
  // The named button is tried first; the search by type serves when no button has that name.
  if (auto* get = w.FindNamed<Btn_Green_Item_Get>(kItemGetButton)) {
    get->PayOnce();
    return;
  }
  ui_for_each_of_type("Btn_Green_Item_Get",
                      [](oUI& u) { static_cast<Btn_Green_Item_Get&>(u).PayOnce(); });
}

void PayGold(bool from_gift) {
  ui_for_each_of_type("oGiftGold_display", [&](oUI& u) {
    auto& gold = static_cast<oGiftGold_display&>(u);
    // The gift's amount is fetched from the cookies only at this point. A display that has already
    // paid keeps its amount and source.
    if (from_gift && !gold.paid) {
      const eng::Value amount = get_ui_cookie("gift_gold_num");
      const eng::Value is_free = get_ui_cookie("gift_is_free");
      gold.gold_num = amount.IsNumber() ? amount.AsNumber() : 0;
      gold.gold_src = is_free.AsBool(false) ? "free gift" : "ad gift";
    }
    gold.PayOnce();
  });
}

}  // namespace

void pay_reward_window(const std::string& layer) {
  if (layer == "Gold") {
    PayGold(false);
  } else if (layer == "Gift_open") {
    PayGold(true);
  } else if (layer == "ItemGet" || layer == "ItemUpgrade") {
    PayItem();
  }
}

void Btn_close::OnCreate() {
  Btn_Blue_48x48::OnCreate();
  icon_spr = ui_sprite("s_icon_close");
  anchor = 4;
  ClickHandler = [](oUI& self) {
    pay_reward_window(self.layer_name);
    // In the game room closing leads to the game-over overlay instead of the previous screen.
    if (self.world().room() == Game) {
      show_gameover_overlay();
    } else {
      ui_go_back();
    }
  };
  ui_relayout(*this);
}
