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
  if (!is_max || plus_spr == KVL_NONE) return;
  // The plus just right of the number: the top age reads as that age and over.
  const double px = x + _number_offset_x + _number_text_width * _number_xscale / 2 + plus_gap;
  eng::Graphics& g = world().graphics();
  const eng::SpriteDef* s = g.sprite(plus_spr);
  if (!s) return;
  const double ox = (s->xorigin - s->width / 2.0) * plus_scale;
  const double oy = (s->yorigin - s->height / 2.0) * plus_scale;
  g.DrawSprite(plus_spr, 0, px + ox, y + _number_offset_y + oy, plus_scale, plus_scale, 0,
               image_blend, image_alpha);
}

void Btn_close_Age::OnCreate() {
  Btn_close::OnCreate();
  visible = world().room() == Setting;
}

void Btn_close_Age::OnRoomStart() {
  Btn_close::OnRoomStart();
  visible = world().room() == Setting;
}
