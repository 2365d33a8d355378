// Clicking a widget by hand or by key.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/value.h"

class oUI;

// The first visible, fully shown widget of the first type in the list that
// has one; none (-4) when there is none. Types that are not built, or are no
// widgets, are skipped; children count for their base type.
eng::InstanceId find_triggered_ui(std::initializer_list<std::string_view> types);
// Runs the widget's click action in its context, then its click sound
// (`ui_sound`, else SFX_CLICK). Anything that is no widget is ignored.
void trigger_touched_ui(oUI& widget);
void trigger_touched_ui(eng::InstanceId widget);
