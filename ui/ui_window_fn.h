// The message and yes/no windows and the toast.
#pragma once

#include <string>

#include "ui/UI_Ctrl.h"

// The message window with the text of `key`; its button runs `ok`, or closes
// the window when none is given.
void open_window_msg(std::string key, UiClickFn ok = {});
// The yes/no question; yes runs `yes`, no runs `no` or goes back when none
// is given.
void open_window_yn(std::string key, UiClickFn yes, UiClickFn no = {});
// Replaces any toast by a new one with the text of `key`.
void open_tip_msg(std::string key);
