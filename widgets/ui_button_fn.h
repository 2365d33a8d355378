// Small steps the buttons and displays share: the box and its touch area,
// the relayout, centred icons and texts placed in the box.
#pragma once

#include "ui/oUI.h"

// Width and height of the box; the touch area follows them.
void ui_set_box(oUI& u, double w, double h);
// The widget placed again after a field that the layout reads changed.
void ui_relayout(oUI& u);
// A sprite frame drawn centred on (x, y) with the widget's blend and alpha;
// nothing for none.
void ui_draw_centred(oUI& u, int sprite, double frame, double x, double y);
// The text centred in the box both ways.
void ui_text_centred(oUI& u);
// The text left-aligned `inset` px in and centred on the box's height.
void ui_text_left(oUI& u, double inset);
// The sprite of `name`, or none.
int ui_sprite(const char* name);

namespace eng {
class Value;
}
// The saved record of the run, or undefined before it was made (nothing is
// made here).
eng::Value ui_saved_record();
// Adds to the saved coins, never going below 0, and writes the record.
// False when there is no record.
bool ui_add_saved_coins(double amount);
