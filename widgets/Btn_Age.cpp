/*
 * Keeps the age window in step with its slider. The confirm button and the number both listen on
 * the oUI_Slider namespace from creation to clean-up and take the age from its EV_SLIDER_CHANGED
 * events, so neither has to know the slider itself. The button turns the age into its visibility;
 * the display turns it into text and adds a plus at the slider's end. The close button takes no
 * events and goes by the current room.
 */
#include "widgets/Btn_Age.h"

#include <string>

#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "widgets/oUI_Slider.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_Age);
ENG_REGISTER(oUI_Age_Display);
ENG_REGISTER(Btn_close_Age);

void Btn_Age::OnCreate() {
  Btn_Green::OnCreate();
  icon_spr = ui_sprite("s_icon_confirm");
  // Stays hidden until a slider event brings an age of at least AGE_MIN_ANSWER.
  visible = false;
  kvle_addEventListener(oUI_Slider::StaticType(), this);
}

void Btn_Age::OnCleanUp() {
  kvle_removeEventListener(oUI_Slider::StaticType(), this);
  Btn_Green::OnCleanUp();
}

void Btn_Age::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                               const eng::Value& params) {
  if (&ns != &oUI_Slider::StaticType()) return;
  if (params.Get("id").AsNumber(-1) != EV_SLIDER_CHANGED) return;
  // The cast drops a fraction, so 2.9 counts as 2 and leaves the button hidden, while 3 shows it.
  age = static_cast<int>(params.Get("value").AsNumber(0));
  visible = age >= AGE_MIN_ANSWER;
}

void oUI_Age_Display::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  anchor = 4;
  _number_text = "0";
  _number_font = {"number"};
  _number_halign = UI_ALIGN_CENTER;
  _number_valign = UI_ALIGN_MIDDLE;
  plus_spr = ui_sprite("s_icon_plus_m");
  kvle_addEventListener(oUI_Slider::StaticType(), this);
}

void oUI_Age_Display::OnCleanUp() {
  kvle_removeEventListener(oUI_Slider::StaticType(), this);
  oUI::OnCleanUp();
}

void oUI_Age_Display::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (&ns != &oUI_Slider::StaticType()) return;
  if (params.Get("id").AsNumber(-1) != EV_SLIDER_CHANGED) return;
  value = static_cast<int>(params.Get("value").AsNumber(0));
  is_max = params.Get("is_max").AsBool(false);
  _number_text = std::to_string(value);
}

void oUI_Age_Display::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_number_text();
  // Also empty when the sprite is missing, so the lookup after this check cannot give null.
  const std::optional<eng::Box> box = plus_box();
  if (!box) return;
  // The plus just right of the number, in the number's colour: the top age
  // reads as that age and over.
  const eng::SpriteDef* s = world().graphics().sprite(plus_spr);
  const eng::Color ink = _number_color.empty() ? eng::kBlack : _number_color.front();
  // A sprite is placed by its origin, so the scaled origin is added to bring its corner onto the
  // box: an origin of 10 at scale 1.8 moves it 18 px.
  world().graphics().DrawSprite(plus_spr, 0, box->left + s->xorigin * plus_scale,
                                box->top + s->yorigin * plus_scale, plus_scale, plus_scale, 0, ink,
                                image_alpha);
}

std::optional<eng::Box> oUI_Age_Display::plus_box() const {
  const eng::SpriteDef* s = world().graphics().sprite(plus_spr);
  if (!is_max || !s) return std::nullopt;
  // The number is centred, so half its scaled width reaches its right end: x 100, no offset, width
  // 40 at scale 1 and a gap of 13 give 133.
  const double left = x + _number_offset_x + _number_text_width * _number_xscale / 2 + plus_gap;
  const double w = s->width * plus_scale, h = s->height * plus_scale;
  const double top = y + _number_offset_y - h / 2;
  return eng::Box{left, top, left + w, top + h};
}

void Btn_close_Age::OnCreate() {
  Btn_close::OnCreate();
  visible = world().room() == Setting;
}

void Btn_close_Age::OnRoomStart() {
  Btn_close::OnRoomStart();
  visible = world().room() == Setting;
}
