#include "ui/reward_windows.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/anim_curve.h"
#include "services/item_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "ui/window_place.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_panels.h"
#include "widgets/generic_displays.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oUI_ParticleCtrl.h"
#include "widgets/particle_types.h"
#include "widgets/particles_fn.h"
#include "widgets/tag_display.h"
#include "widgets/ui_button_fn.h"

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;
constexpr eng::Color kInk = eng::MakeColor(0, 78, 144);

oUI_Text* Text(eng::World& w, double y, const char* layer, int size, const char* name,
               double wrap = 0) {
  auto* t = window_place<oUI_Text>(w, kCx, y, layer, name);
  t->_font_size = size;
  t->_text_width = wrap;
  return t;
}

// The close kind in the window's top right corner.
void Close(eng::World& w, const char* layer, const char* name) {
  auto* close = window_place<Btn_close>(w, DESIGN_WIDTH - 60, 20, layer, name);
  close->anchor = 2;
  ui_relayout(*close);
}

Btn_Green* Confirm(eng::World& w, double y, const char* layer, const char* name) {
  auto* b = window_place<Btn_Green>(w, kCx - 95, y, layer, name);
  b->icon_spr = ui_sprite("s_icon_confirm");
  return b;
}

// The celebration mix: every position as likely, so the two celebration-2
// pinks come as often as each first-kind colour and twice as often as navy.
const std::vector<int>& CelebrationMix() {
  static const std::vector<int> mix = {
      PT_CELEBRATION_PINK,  PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
      PT_CELEBRATION2_PINK, PT_CELEBRATION_PINK,   PT_CELEBRATION_YELLOW,
      PT_CELEBRATION_BLUE,  PT_CELEBRATION2_PINK,  PT_CELEBRATION2_NAVY};
  return mix;
}

// One particle widget: a single emitter that runs until the widget hides.
void Particles(eng::World& w, const char* layer, std::vector<int> types, int every, double pw,
               double ph, double dx, double dy) {
  auto* p = window_place<oUI_ParticleCtrl>(w, kCx, DESIGN_HEIGHT / 2, layer);
  p->CreateCustomParticleObjs = [types = std::move(types), every, pw, ph, dx,
                                 dy](oPartEffectInterface& host) {
    host.create_particle_object(particles_fn().ui_ps, types, every, 99999999, 1, pw, ph, dx, dy);
  };
}

// Confetti from both sides of the window, 50 px above the middle.
void Celebration(eng::World& w, const char* layer) {
  for (double side : {-150.0, 150.0})
    Particles(w, layer, CelebrationMix(), 20, 120, 200, side, -50);
}

void RisingStars(eng::World& w, const char* layer) {
  Particles(w, layer, {PT_RISING_STAR_GREEN, PT_RISING_STAR_ORANGE, PT_RISING_STAR_VIOLET}, 5, 400,
            300, 0, -50);
}

// The booster of the open item window, or none for a cookie that names none.
std::optional<int> CookieItem() {
  const eng::Value v = get_ui_cookie("itemget_idx");
  const double item = v.IsNumber() ? v.AsNumber() : -1;
  if (item < 0 || item > 4 || item != std::floor(item)) return std::nullopt;
  return static_cast<int>(item);
}

}  // namespace

void gift_window_open() {
  const eng::Value amount = get_ui_cookie("gift_gold_num");
  const eng::Value free_v = get_ui_cookie("gift_is_free");
  const bool is_free = free_v.IsBool() ? free_v.AsBool() : free_v.AsNumber(0) != 0;
  const double gold = amount.IsNumber() && std::isfinite(amount.AsNumber()) ? amount.AsNumber() : 0;
  open_window_gold(gold, is_free, is_free ? "free gift" : "ad gift");
}

void itemupgrade_window_ok() {
  const std::optional<int> item = CookieItem();
  if (!item || get_item_is_unlimited_num(*item)) {
    ui_room_goto(Lobby);
    return;
  }
  const eng::Value num = get_ui_cookie("itemget_num");
  open_window_itemget(*item, num.IsNumber() ? num.AsNumber() : 0);
}

void place_window_gift(eng::World& w) {
  constexpr const char* L = kGiftWindow;
  auto* box = window_place<oImg_Center>(w, kCx, 170, L, kGiftBox);
  box->sprite_index = ui_sprite("s_gift_box_l");
  // The one piece that moves: down from above, popping in as the splash logo does.
  box->inactive_offset_type = 1;
  if (const eng::AnimCurve* pop = eng::CurveRegistry::Find("ac_ui_pop_in"))
    box->active_scale_curve = pop->number;
  ui_relayout(*box);
  Confirm(w, 300, L, kGiftOpenButton);
  Close(w, L, kGiftClose);
  RisingStars(w, L);

  // The open button, or a tap on nothing, opens the box; the close button
  // has paid and left by itself.
  ui_set_window_handling(L, [](UI_Ctrl& ui) {
    const eng::InstanceId clicked = ui.clicked_element;
    if (clicked == UI_CLICK_MISSED ||
        (clicked != UI_CLICK_NOTHING && clicked == ui.world().Named(kGiftOpenButton))) {
      gift_window_open();
    }
  });
}

void place_window_gold(eng::World& w) {
  constexpr const char* L = kGoldWindow;
  auto* icon = window_place<Btn_icon_center>(w, kCx - 32, 70, L, kGoldIcon);
  ui_set_box(*icon, 64, 64);
  icon->anchor = 4;
  icon->main_sprite = ui_sprite("s_msg_gift_box");
  icon->display_only = true;
  ui_relayout(*icon);
  // The amount centred, its coin after it.
  window_place<oGiftGold_display>(w, kCx - 12, 190, L, kGoldAmount);
  Confirm(w, 290, L, kGoldCollect)->ClickHandler = [](oUI&) { gold_window_collect(); };
  Close(w, L, kGoldClose);
  Celebration(w, L);
  RisingStars(w, L);
}

void place_window_itemget(eng::World& w) {
  constexpr const char* L = kItemGetWindow;
  auto* image = window_place<oImg_Center>(w, kCx, 96, L, kItemGetImage);
  image->image_xscale = image->image_yscale = 2;
  // "X" and the count after it, as one label centred under the picture.
  auto* x = window_place<oUI_Text>(w, kCx - 4, 160, L, kItemGetX);
  x->_lang = 0;
  x->_font_size = 2;
  x->_color = kInk;
  x->_halign = UI_ALIGN_RIGHT;
  x->set_text("X");
  auto* count = window_place<oUI>(w, kCx + 4, 148, L, kItemGetCount);
  count->display_only = true;
  count->anchor = 4;
  count->_number_xscale = count->_number_yscale = 2;
  count->_number_color = {kInk};
  ui_relayout(*count);
  Text(w, 210, L, 2, kItemGetName);
  Text(w, 244, L, 1, kItemGetDescr, 400);
  window_place<Btn_Green_Item_Get>(w, kCx - 95, 300, L, kItemGetButton);
  Close(w, L, kItemGetClose);
  Celebration(w, L);
  RisingStars(w, L);
}

void place_window_itemupgrade(eng::World& w) {
  constexpr const char* L = kItemUpgradeWindow;
  Text(w, 30, L, 2, kItemUpgradeTitle)->text_key = std::string("i_title");
  auto* image = window_place<oImg_Center>(w, kCx, 130, L, kItemUpgradeImage);
  image->image_xscale = image->image_yscale = 2;
  // Shown for an unlimited booster only: no text, the unlimited mark.
  auto* badge = window_place<tag_display>(w, kCx + 40, 84, L, kItemUpgradeBadge);
  badge->set_text_key(std::nullopt);
  ui_set_box(*badge, 55, 25);
  badge->ui_offset_x = -55.0 / 2;
  badge->icon_spr = ui_sprite("s_icon_unlimited");
  badge->visible = false;
  ui_relayout(*badge);
  Text(w, 196, L, 2, kItemUpgradeName);
  Text(w, 232, L, 1, kItemUpgradeDescr, 400);
  Confirm(w, 300, L, kItemUpgradeOk)->ClickHandler = [](oUI&) { itemupgrade_window_ok(); };
  Close(w, L, kItemUpgradeClose);
  RisingStars(w, L);
}
