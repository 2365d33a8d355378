/*
 * Forwards screen, window and cookie calls to the UI controller, which ui_ctrl looks up anew on
 * each call. Without a controller, actions are dropped and queries give an empty or false answer
 * or the caller's default.
 */
#include "ui/ui_screen_fn.h"

#include "ui/UI_Ctrl.h"

void ui_room_goto(int room, bool force_clear, int delay) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->RoomGoto(room, force_clear, delay);
}

void ui_go_back() {
  if (UI_Ctrl* ui = ui_ctrl()) ui->GoBack();
}

std::optional<int> get_prev_room() {
  UI_Ctrl* ui = ui_ctrl();
  if (!ui || ui->historys.empty()) return std::nullopt;
  return ui->historys.back();
}

void ui_layer_toggle_active(std::string_view layer) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->LayerToggleActive(layer);
}

bool ui_overlay_is_active(std::optional<std::string_view> layer) {
  UI_Ctrl* ui = ui_ctrl();
  return ui && ui->OverlayIsActive(layer);
}

eng::Value get_ui_cookie(std::string_view key, std::optional<eng::Value> def) {
  const UI_Ctrl* ui = ui_ctrl();
  if (ui && ui->ui_cookies.Has(key)) return ui->Cookie(key);
  return def ? *def : eng::Value();
}

// The answer is true even when there is no controller and nothing was stored, so it cannot serve
// as proof of a write.
bool set_ui_cookie(std::string_view key, eng::Value value) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->ui_cookies.Set(key, std::move(value));
  return true;
}

bool delete_ui_cookie(std::string_view key) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->DeleteCookie(key);
  return true;
}
