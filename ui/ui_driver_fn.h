// Taps for the desktop build's test drivers. A tap goes through the input
// backend: the pointer goes down on the next frame and up on the one after,
// so the UI controller reads it as it reads a player's finger.
#pragma once

#include <optional>

#include "engine/input.h"

class oUI;

void ui_driver_tap_gui(double gui_x, double gui_y);
// Taps the middle of the widget's touch area; false (and no tap) while it
// cannot take one: hidden, not fully shown, display-only or input blocked.
bool ui_driver_tap(const oUI& u);
// A point of the interface that no widget able to take a tap covers, for a
// tap on nothing; none when every point is covered.
std::optional<eng::GuiPoint> ui_driver_empty_point();
