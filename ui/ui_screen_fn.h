// The screen functions: room changes with the back history, pages and
// windows, and the UI cookies. Each acts on the one UI controller and does
// nothing (or answers undefined) while there is none.
#pragma once

#include <optional>
#include <string_view>

#include "engine/value.h"

// The screen change: the history is emptied on `force_clear` (and for the
// game room), else the current room is pushed; `delay` frames later when no
// delayed change waits, else at once.
void ui_room_goto(int room, bool force_clear = false, int delay = 0);
// Closes the open window, or goes back: Lobby to Cover, Character and
// Coop_start to Lobby, any other screen to the room on top of the history.
void ui_go_back();
// The room `ui_go_back` would return to; none while the history is empty.
std::optional<int> get_prev_room();
// Makes a page or window current; ignores a name that is neither a layer of
// the room nor a shared window.
void ui_layer_toggle_active(std::string_view layer);
// With a layer: whether it is current; without: whether any window is open.
bool ui_overlay_is_active(std::optional<std::string_view> layer = {});

// The stored value; when absent the default if given, else undefined.
eng::Value get_ui_cookie(std::string_view key, std::optional<eng::Value> def = {});
bool set_ui_cookie(std::string_view key, eng::Value value);
bool delete_ui_cookie(std::string_view key);
