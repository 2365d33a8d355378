/*
 * The default room set-up is a single toggle of the "UI_Page" layer.
 */
#include "ui/UI_Room_Ctrl.h"

#include "ui/ui_screen_fn.h"

ENG_REGISTER(UI_Room_Ctrl);

void UI_Room_Ctrl::init_room() {
  ui_layer_toggle_active("UI_Page");
}
