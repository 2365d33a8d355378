#include "ui/join_window.h"

#include <string>

#include "ui/Btn_player_group.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_names.h"
#include "ui/window_place.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_panels.h"
#include "widgets/generic_displays.h"
#include "widgets/ui_button_fn.h"

void place_window_join(eng::World& w) {
  constexpr double cx = DESIGN_WIDTH / 2;
  constexpr const char* L = kJoinWindow;
  // A panel as the other shared windows have, its bottom clear of the banner.
  constexpr double kPanelW = 420, kPanelTop = 56, kPanelH = 268;
  auto* panel = window_place<Btn_Block>(w, cx - kPanelW / 2, kPanelTop, L);
  ui_set_box(*panel, kPanelW, kPanelH);
  ui_relayout(*panel);
  // The co-op heading names what the question is about.
  auto* heading = window_place<oUI_Text>(w, cx, kPanelTop + 16, L);
  heading->text_key = std::string("coop_title");
  heading->_font_size = 2;
  heading->_color = eng::MakeColor(0, 78, 144);
  auto* title = window_place<oUI_Text>(w, cx, kPanelTop + 58, L);
  title->text_key = std::string("coop_title_join_u");
  title->_text_width = kPanelW - 40;
  // The asker alone, in a one-slot pill.
  // Placed as four slots would stand; the one slot centres itself.
  auto* who = window_place<Btn_player_group>(w, cx - 146, kPanelTop + 90, L, kJoinRequestDisplay);
  who->display_only = true;
  who->anchor = 4;  // with the panel, on any screen height
  ui_relayout(*who);
  // Tick and cross, as the yes/no window answers.
  auto answer = [&](double x, int frame, const char* name) {
    auto* b = window_place<Btn_Blue_128x48>(w, x, kPanelTop + 190, L, name);
    b->icon_spr = ui_sprite("s_icon_yn");
    b->mode = frame;
    return b;
  };
  answer(cx - 140, 0, kJoinAccept);
  // The window's handling answers; closing alone would leave the asker waiting.
  answer(cx + 12, 1, kJoinRefuse);

  ui_set_window_handling(kJoinWindow, [](UI_Ctrl& ui) {
    eng::World& world = ui.world();
    const eng::InstanceId clicked = ui.clicked_element;
    if (clicked == UI_CLICK_MISSED && !world.input().AnyKeyReleased()) return;
    const bool accept = clicked != UI_CLICK_NOTHING && clicked == world.Named(kJoinAccept) &&
                        !world.input().AnyKeyReleased();
    ui.AnswerJoinRequest(accept);
  });
}
