/*
 * Switches groups of widgets on and off, mostly by type name. ui_for_each_of_type turns the name
 * into a type and visits its instances, and ui_toggle_every passes each one to
 * ui_element_toggle_active. Showing the menu backdrop also puts the game's basic displays away,
 * but hiding it does not bring them back, so a caller that wants them calls show_game_basic_ui as
 * well.
 */
#include "ui/ui_hud_fn.h"

#include "core/init.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "ui/oUI.h"
#include "ui/ui_calls.h"
#include "ui/ui_names.h"
#include "ui/ui_window_parts.h"

// The IsA check is what makes the static_cast valid; an unknown name or a type outside the oUI
// family returns before the loop.
void ui_for_each_of_type(std::string_view type, const std::function<void(oUI&)>& fn) {
  const eng::TypeInfo* t = eng::TypeRegistry::Find(type);
  if (!t || !t->IsA(oUI::StaticType())) return;
  eng::World::Current().ForEach(*t, [&](eng::Instance* i) { fn(*static_cast<oUI*>(i)); });
}

void ui_toggle_every(std::string_view type, bool on) {
  ui_for_each_of_type(type, [on](oUI& u) { ui_element_toggle_active(u, on); });
}

namespace {

void ToggleBasicUi(bool on) {
  ui_toggle_every("oUI_Display_Number_Score", on);
  ui_toggle_every("oUI_Display_Number_BestScore", on);
  ui_toggle_every("oUI_Display_Text_NewRecord", on);
  // The game room's own coin display, not the menus' coin counters.
  if (oUI* gold = eng::World::Current().FindNamed<oUI>(kGameGoldDisplay)) {
    ui_element_toggle_active(*gold, on);
  }
}

}  // namespace

void show_game_basic_ui() {
  ToggleBasicUi(true);
}

void hide_game_basic_ui() {
  ToggleBasicUi(false);
}

void show_lobby_ui_bg() {
  ui_toggle_every("oUI_BG_With_Block", true);
  set_ui_surf0_blendenable(false);
  hide_game_basic_ui();
}

void hide_lobby_ui_bg() {
  ui_toggle_every("oUI_BG_With_Block", false);
  set_ui_surf0_blendenable(true);
}

void show_timer_display() {
  ui_toggle_every("oUI_Display_Number_Time", true);
}

void hide_timer_display() {
  ui_toggle_every("oUI_Display_Number_Time", false);
}

void hide_game_start_pause_btn() {
  ui_for_each_of_type("Btn_pause", [](oUI& u) {
    ui_element_toggle_active(u, false);
    u.is_activate_independent = true;
  });
}

void hide_btn_dash_drag() {
  eng::World& w = eng::World::Current();
  ui_for_each_of_type("Btn_Dash_Drag", [&](oUI& u) { w.Destroy(&u); });
}

void toggle_instruction_content(bool on) {
  eng::World& w = eng::World::Current();
  for (const char* name : kGameInstructions) {
    if (oUI* u = w.FindNamed<oUI>(name)) ui_element_toggle_active(*u, on);
  }
}

void hide_instruction() {
  eng::World& w = eng::World::Current();
  ui_for_each_of_type("Btn_Setting_Toggle_Intruction", [&](oUI& u) {
    // Switched to 0 while the widget still exists, so the toggle's own effects run before the
    // removal. A widget without the part is just destroyed.
    if (auto* t = dynamic_cast<UiTogglePart*>(&u)) t->toggle(0);
    w.Destroy(&u);
  });
}

void show_ruq42_collection() {
  ui_toggle_every("oUI_Display_Collection", true);
}

void hide_ruq42_collection() {
  ui_toggle_every("oUI_Display_Collection", false);
}

void toggle_virtual_stick_mode(std::optional<int> mode) {
  int& vs = ruq_globals().vs_mode;
  // Without a mode, 0 becomes 1 and any other value becomes 0, so 2 flips to 0; a given mode is
  // stored as it is.
  vs = mode ? *mode : (vs == 0 ? 1 : 0);
  // The global is written first and the hook is optional: with none set, only the stored mode
  // changes.
  if (const auto& reset = eng::World::Current().Get<UiCalls>().ResetVirtualStickRegions) reset(vs);
}

void open_more_games_browser() {
  eng::World& w = eng::World::Current();
  const UiSettings& s = w.Get<UiSettings>();
  w.platform().OpenUrl(w.os_type() == eng::OsType::kIos ? s.more_games_url_ios : s.more_games_url);
}
