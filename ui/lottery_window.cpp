#include "ui/lottery_window.h"

#include <vector>

#include "core/rooms.h"
#include "flow/Game_Ctrl.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_lottery.h"
#include "widgets/Lottery_Anim_Ctrl.h"
#include "widgets/generic_displays.h"
#include "widgets/oImg_Lottery.h"
#include "widgets/oUI_ParticleCtrl.h"
#include "widgets/particle_types.h"
#include "widgets/particles_fn.h"
#include "widgets/tag_display.h"
#include "widgets/ui_button_fn.h"

// The dark panel behind the duplicate's two offers.
class oImg_Duplicate_panel : public oUI {
  ENG_OBJECT(oImg_Duplicate_panel, oUI)
 public:
  void OnCreate() override {
    oUI::OnCreate();
    sprite_index = -1;
    display_only = true;
    inactive_offset_type = 0;
    max_image_alpha = 0.5;
    anchor = 4;
    ui_set_box(*this, 312, 88);
    ui_relayout(*this);
  }
  void OnUserEvent(int number) override {
    if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
    draw_9slice(ui_sprite("s_ui_bg_dark"), x, y, x + width, y + height, image_blend, image_alpha);
  }
};
ENG_REGISTER(oImg_Duplicate_panel);

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

template <class T>
T* Named(eng::World& w, double x, double y, const char* layer, const char* name) {
  auto* u = w.CreateOnLayer<T>(x, y, layer);
  w.NameInstance(name, u->id());
  return u;
}

bool Clicked(const UI_Ctrl& ui, const char* name) {
  const eng::InstanceId id = ui.world().Named(name);
  return id != eng::kNoInstance && ui.clicked_element == id;
}

// The start buttons' top: under the machine, their bottom clear of the
// banner ads' strip along the screen's bottom edge.
constexpr double kStartButtonY = 292;

// A green start button: an icon and, when given, a number beside it.
Btn_Green* StartButton(eng::World& w, const char* name, const char* icon, const char* number) {
  auto* b = Named<Btn_Green>(w, kCx - 95, kStartButtonY, kLotteryWindow, name);
  b->icon_spr = ui_sprite(icon);
  if (number) {
    b->icon_spr_offset_x = -36;
    b->_number_text = number;
    b->_number_color = {eng::kWhite};
    b->_number_halign = UI_ALIGN_CENTER;
    b->_number_valign = UI_ALIGN_MIDDLE;
    b->_number_offset_x = b->width / 2 + 18;
    b->_number_offset_y = b->height / 2;
  }
  return b;
}

}  // namespace

void place_window_lottery(eng::World& w) {
  constexpr const char* L = kLotteryWindow;
  // The spotlight first: it stands one depth step behind the falling box.
  auto* spot = Named<oImg_spotlight>(w, kCx, 271, L, kLotterySpotlight);
  spot->org_image_scale = 1.3;
  spot->Reset();
  w.CreateOnLayer<oImg_Lottery_machine>(kCx, 175, L);
  w.CreateOnLayer<oImg_Lottery_2>(kCx, 215, L);  // the glass stands on its sill
  const eng::Color tints[] = {eng::MakeColor(68, 187, 255), eng::MakeColor(44, 230, 0),
                              eng::MakeColor(68, 187, 255), eng::MakeColor(255, 234, 0),
                              eng::MakeColor(255, 234, 0)};
  for (int k = 0; k < 5; ++k) {
    auto* box = w.CreateOnLayer<oImg_Lottery_box>(kCx + (k - 2) * 32, 240, L);
    box->_color_rgb = tints[k];
  }
  // It lands below the chute, then grows in the light.
  w.CreateOnLayer<oImg_Lottery_box_fall>(kCx, 318, L);

  // The player's coins go from here, left of the draw button, into the slot.
  auto* source = Named<oImg_start>(w, kCx - 130, kStartButtonY + 30, L, kLotteryCoinSource);
  // A whole coin, face on and still: a turning one caught edge on reads as a
  // squashed oval beside the button.
  source->sprite_index = ui_sprite("s_icon_gold_rotate");
  source->image_index = 0;
  source->image_speed = source->start_image_speed = 0;
  source->image_xscale = source->image_yscale = 1.5;

  StartButton(w, kLotteryDrawButton, "s_icon_gold_s", "2000");
  StartButton(w, kLotteryRedrawButton, "s_lottery_repeat", nullptr);
  auto* close = Named<Btn_close>(w, DESIGN_WIDTH - 60, 20, L, kLotteryCloseButton);
  close->anchor = 2;
  ui_relayout(*close);

  // The start buttons act here; keys do nothing, so the back key cannot
  // leave a draw (its close button is gone by then).
  ui_set_window_handling(L, [](UI_Ctrl& ui) {
    if (Clicked(ui, kLotteryDrawButton)) {
      lottery_start_draw(true);
    } else if (Clicked(ui, kLotteryRedrawButton)) {
      lottery_start_draw(false);
    }
  });
}

void place_window_new_character(eng::World& w) {
  constexpr const char* L = kCharacterNewWindow;
  Named<tag_display>(w, kCx, 34, L, kCharacterNewTitle);
  auto* name = Named<oUI_Text>(w, kCx, 62, L, kCharacterNewName);
  name->_font_size = 2;
  name->text_cashe_id = 1;
  name->_color = eng::MakeColor(0, 78, 144);
  auto* image = Named<oImg_Center>(w, kCx, 140, L, kCharacterNewImage);
  image->image_xscale = image->image_yscale = 2;

  // The duplicate's offers on a dark panel of their own.
  Named<oImg_Duplicate_panel>(w, kCx - 156, 196, L, kCharacterNewDuplicate);
  Named<Btn_lottery_to_gold>(w, kCx - 148, 204, L, kCharacterNewToGold);
  Named<Btn_lottery_repeat>(w, kCx + 16, 204, L, kCharacterNewRepeat);

  auto* use = Named<Btn_Blue_128x48>(w, kCx - 64, 214, L, kCharacterNewUseButton);
  use->icon_spr = ui_sprite("s_icon_players");
  use->ClickHandler = [](oUI& self) {
    oUI* shown = self.world().FindNamed<oUI>(kCharacterNewImage);
    if (!shown || shown->sprite_index < 0) return;
    if (Game_Ctrl* gc = game_ctrl()) gc->ChangeCharacter(shown->sprite_index);
  };
  // Its bottom clear of the banner ads' strip.
  auto* ok = Named<Btn_Green>(w, kCx - 95, 296, L, kCharacterNewOkButton);
  ok->icon_spr = ui_sprite("s_icon_confirm");

  auto* party = w.CreateOnLayer<oUI_ParticleCtrl>(kCx, DESIGN_HEIGHT / 2, L);
  party->CreateCustomParticleObjs = [](oPartEffectInterface& host) {
    const std::vector<int> mix = {
        PT_CELEBRATION_PINK,  PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
        PT_CELEBRATION2_PINK, PT_CELEBRATION_PINK,   PT_CELEBRATION_YELLOW,
        PT_CELEBRATION_BLUE,  PT_CELEBRATION2_PINK,  PT_CELEBRATION2_NAVY};
    for (double side : {-150.0, 150.0}) {
      host.create_particle_object(particles_fn().ui_ps, mix, 20, 99999999, 1, 120, 200, side, -50);
    }
  };

  ui_set_window_handling(L, [](UI_Ctrl& ui) {
    const bool use = Clicked(ui, kCharacterNewUseButton);
    const bool ok = Clicked(ui, kCharacterNewOkButton);
    if (!use && !ok) return;
    if (ok && is_duplicate_char()) {
      // The duplicate turns into coins; the offer itself goes to the lobby.
      if (auto* gold = ui.world().FindNamed<Btn_lottery_to_gold>(kCharacterNewToGold)) {
        if (gold->ClickHandler) gold->ClickHandler(*gold);
        return;
      }
    }
    ui_room_goto(Lobby);
  });
}
