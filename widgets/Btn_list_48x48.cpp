/*
 * Makes the filter's tabs behave as one radio group. A click presses its tab and releases the
 * others through toggle_pressed, which raises an event for a tab that ends up pressed. Numbering,
 * place and first announcement wait for the first update, so values set after creation are the
 * ones used.
 */
#include "widgets/Btn_list_48x48.h"

#include <algorithm>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_list_48x48);

void Btn_list_48x48::OnCreate() {
  sprite_index = ui_sprite("s_btn_list_1st");
  oUI::OnCreate();
  visible = false;
  ui_set_box(*this, 48, 48);
  anchor = 1;
  pressed_offset_y_max = 0;
  icon_spr = ui_sprite("s_icon_filter");
  ClickHandler = [](oUI& self) {
    auto& tab = static_cast<Btn_list_48x48&>(self);
    // A click on the pressed tab is ignored, so it is neither released nor announced again.
    if (tab.pressed) return;
    tab.toggle_pressed(true);
    tab.world().ForEach<Btn_list_48x48>([&](Btn_list_48x48* other) {
      if (other != &tab) other->toggle_pressed(false);
    });
  };
  ui_relayout(*this);
}

// The count picks the row's starting offset, clamped to the table's four entries. Index 2 of 4
// gives -66 + 2 * 45 + 3 = 27.
double Btn_list_48x48::get_btn_offset() const {
  const int count = std::clamp(_btn_list_length, 1, 4);
  const int sign = (_btn_list_idx > 0) - (_btn_list_idx < 0);
  return _btn_x_offset_list[count - 1] + _btn_list_idx * 45 + 3 * sign;
}

void Btn_list_48x48::set_btn_list_idx_len(int index, int count) {
  _btn_list_idx = index;
  _btn_list_length = count;
  _btn_x_offset = get_btn_offset();
  xstart = org_xstart + _btn_x_offset;
  const char* name = count <= 1           ? "s_btn_list_1st_one"
                     : index == 0         ? "s_btn_list_1st"
                     : index == count - 1 ? "s_btn_list_last"
                                          : "s_btn_list_m";
  sprite_index = ui_sprite(name);
  ui_set_box(*this, count <= 1 || index == 0 ? 48 : 45, 48);
}

void Btn_list_48x48::toggle_pressed(std::optional<bool> p) {
  pressed = p ? *p : !pressed;
  image_index = pressed ? 1 : 0;
  // Releases are silent, so a click in the group raises one event.
  if (!pressed) return;
  eng::Value params = kvle_getEventParams();
  params.Set("value", value);
  kvle_dispatchEvent(EV_LIST_PRESSED, params, Btn_list_48x48::StaticType(), this);
  // Released after the dispatch, which still needs them.
  kvle_releaseEventParams(params);
}

void Btn_list_48x48::OnUpdate() {
  if (!_init) {
    // A tab made pressed announces itself once.
    _init = true;
    set_btn_list_idx_len(_btn_list_idx, _btn_list_length);
    toggle_pressed(pressed);
  }
  oUI::OnUpdate();
}

void Btn_list_48x48::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawOwnSprite();
  ui_draw_centred(*this, icon_spr, 0, x + width / 2, y + height / 2);
}
