#include "ui/join_window.h"

#include <string>

#include "ui/Btn_player_group.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_names.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/generic_displays.h"
#include "widgets/ui_button_fn.h"

void place_window_join(eng::World& w) {
  constexpr double cx = DESIGN_WIDTH / 2;
  auto* title = w.CreateOnLayer<oUI_Text>(cx, 70, kJoinWindow);
  title->set_text_key(std::string("coop_title_join_u"));
  title->anchor = 1;
  // The asker alone, in a one-slot pill.
  // Placed as four slots would stand; the one slot centres itself.
  auto* who = w.CreateOnLayer<Btn_player_group>(cx - 146, 130, kJoinWindow);
  who->display_only = true;
  w.NameInstance(kJoinRequestDisplay, who->id());
  auto* accept = w.CreateOnLayer<Btn_Green>(cx - 95, 250, kJoinWindow);
  accept->icon_spr = ui_sprite("s_icon_confirm");
  w.NameInstance(kJoinAccept, accept->id());
  auto* refuse = w.CreateOnLayer<Btn_close>(cx + 150, 60, kJoinWindow);
  // The window's handling answers; closing alone would leave the asker waiting.
  refuse->ClickHandler = nullptr;
  w.NameInstance(kJoinRefuse, refuse->id());

  ui_set_window_handling(kJoinWindow, [](UI_Ctrl& ui) {
    eng::World& world = ui.world();
    const eng::InstanceId clicked = ui.clicked_element;
    if (clicked == UI_CLICK_MISSED && !world.input().AnyKeyReleased()) return;
    const bool accept = clicked != UI_CLICK_NOTHING && clicked == world.Named(kJoinAccept) &&
                        !world.input().AnyKeyReleased();
    ui.AnswerJoinRequest(accept);
  });
}
