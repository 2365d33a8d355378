/*
 * Lays out the question, message and help windows, each on its own layer, from shared helpers for
 * the panel, the texts and the answer buttons. The click handlers set here are defaults that an
 * opener can replace by finding the named button. Nothing here opens a window.
 */
#include "ui/message_windows.h"

#include <string>

#include "ui/oUI.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/window_place.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_panels.h"
#include "widgets/generic_displays.h"
#include "widgets/ui_button_fn.h"

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

// The window's panel, centred across, one depth step behind its widgets.
void Panel(eng::World& w, const char* layer, double y, double width, double height) {
  // Half the width to the left of centre: a 420 wide panel starts at kCx - 210. Its text wraps at
  // 380, which leaves 20 on either side.
  auto* panel = window_place<Btn_Block>(w, kCx - width / 2, y, layer);
  ui_set_box(*panel, width, height);
  panel->_text_width = width - 40;
  // Comes after the new box, so that the layout uses the final size.
  ui_relayout(*panel);
}

oUI_Text* Text(eng::World& w, double y, const char* layer, const char* key, int size, double wrap,
               const char* name = nullptr) {
  auto* t = window_place<oUI_Text>(w, kCx, y, layer, name);
  t->text_key = std::string(key);
  t->_font_size = size;
  t->_text_width = wrap;
  return t;
}

// A 128 wide blue button with the frame of the tick-and-cross icon.
Btn_Blue_128x48* Answer(eng::World& w, double x, double y, int frame, const char* name) {
  auto* b = window_place<Btn_Blue_128x48>(w, x, y, kWinYn, name);
  b->icon_spr = ui_sprite("s_icon_yn");
  b->mode = frame;
  return b;
}

void GoBack(oUI&) {
  ui_go_back();
}

}  // namespace

void place_window_yn(eng::World& w) {
  Panel(w, kWinYn, 96, 420, 220);
  Text(w, 130, kWinYn, "coop_title_leave", 1, 380, kWinYnText);
  // The two 128 wide buttons mirror each other: yes spans kCx - 140 to kCx - 12, no kCx + 12 to
  // kCx + 140. Yes gets no action here; its opener supplies it.
  Answer(w, kCx - 140, 236, 0, kWinYnYesButton);
  auto* no = Answer(w, kCx + 12, 236, 1, kWinYnNoButton);
  no->ClickHandler = GoBack;
}

void place_window_msg(eng::World& w) {
  Panel(w, kWinMsg, 96, 420, 220);
  Text(w, 130, kWinMsg, "coop_title_server_lost", 1, 380, kWinMsgText);
  auto* ok = window_place<Btn_Green>(w, kCx - 95, 230, kWinMsg, kWinMsgButton);
  ok->icon_spr = ui_sprite("s_icon_confirm");
  ok->ClickHandler = GoBack;
}

void place_window_wifi(eng::World& w) {
  constexpr const char* L = kWinWifi;
  Panel(w, L, 50, 440, 270);
  Text(w, 66, L, "q_title", 0, 400, kWinWifiTitle);
  // The two ways onto one network, side by side.
  struct Way {
    const char* icon;
    const char* key;
    double dx;
  };
  const Way ways[] = {{"s_icon_hotspot", "q_hotspot", -90}, {"s_icon_wifi_s", "q_wifi", 90}};
  for (const Way& way : ways) {
    auto* icon = window_place<oImg_Center>(w, kCx + way.dx, 136, L);
    icon->sprite_index = ui_sprite(way.icon);
    // Text() places at the centre only, so these labels are placed directly, each under its icon.
    auto* label = window_place<oUI_Text>(w, kCx + way.dx, 172, L);
    label->text_key = std::string(way.key);
  }
  Text(w, 212, L, "q_ctn", 0, 367, kWinWifiBody);
  // The panel's top right corner is at kCx + 220, 50, so the button's position lies just above the
  // top edge.
  window_place<Btn_close>(w, kCx + 184, 34, L, kWinWifiClose);
}
