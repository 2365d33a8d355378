/*
 * Opens the message and question windows through the UI controller and creates the toast itself,
 * with no controller needed.
 */
#include "ui/ui_window_fn.h"

#include "core/kvle_events.h"
#include "engine/world.h"
#include "ui/oUI_Tip_Msg.h"

void open_window_msg(std::string key, UiClickFn ok) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->OpenWindowMsg(std::move(key), std::move(ok));
}

void open_window_yn(std::string key, UiClickFn yes, UiClickFn no) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->OpenWindowYn(std::move(key), std::move(yes), std::move(no));
}

void open_tip_msg(std::string key) {
  eng::World& w = eng::World::Current();
  for (oUI_Tip_Msg* old : w.All<oUI_Tip_Msg>()) {
    // The old toast's event listener is removed before the toast is destroyed, so no listener
    // stays registered for it.
    kvle_removeEventListener(oUI::StaticType(), old);
    w.Destroy(old);
  }
  oUI_Tip_Msg* tip = w.Create<oUI_Tip_Msg>(276, 206, -800);
  tip->set_text_key(std::move(key));
  ui_element_toggle_active(*tip, true);
}
