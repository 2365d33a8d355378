// Groups of widgets switched together: the game's basic displays, the menu
// backdrop, the timer, the pause button, the dash drag handle, the in-game
// instructions and the title-letter row; the stick mode and the link to the
// maker's other games. Widget kinds are reached by type name, so a kind that
// is not built yet has no instance and is left alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class oUI;

// Every widget of the type or its children; nothing for a type that is not
// built or is no widget.
void ui_for_each_of_type(std::string_view type, const std::function<void(oUI&)>& fn);
// Switches every widget of the type on or off.
void ui_toggle_every(std::string_view type, bool on);

void show_game_basic_ui();
void hide_game_basic_ui();
// The menu backdrop on (surface 0 then copied without blending) and the
// game's basic displays off; off again with blending back.
void show_lobby_ui_bg();
void hide_lobby_ui_bg();
void show_timer_display();
void hide_timer_display();
// The pause button off for good: later page switches leave it hidden.
void hide_game_start_pause_btn();
void hide_btn_dash_drag();
// The seven instruction widgets of the game room on or off.
void toggle_instruction_content(bool on);
// The instruction checkbox switched to 0 and removed.
void hide_instruction();
void show_ruq42_collection();
void hide_ruq42_collection();
// The stick mode becomes `mode`, or flips between 0 and 1; the game
// controller then places its stick regions for it.
void toggle_virtual_stick_mode(std::optional<int> mode = {});

// The developer pages of the maker's games, per store; settings of the device.
struct UiSettings {
  std::string more_games_url = "https://play.google.com/store/apps/developer?id=Kavel";
  std::string more_games_url_ios = "https://apps.apple.com/developer/kavel/id0";
};
// Opens the page of the device's store in the browser, through the platform.
void open_more_games_browser();
