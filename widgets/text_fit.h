// Drawing a widget's text smaller when some language's text is wider than
// the room its widget gives it.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "ui/oUI.h"

// Run from the widget's AfterRefreshText: the text's scale set so that it
// spans at most `room` logical pixels (not below `min_scale`), and the text
// refreshed at that scale. A smaller text may wrap wider, so a few rounds;
// `fitting` keeps the refreshes this runs from fitting again.
inline void fit_text_to_width(oUI& u, double room, bool& fitting, double min_scale = 0.6) {
  if (fitting || !u._text || room <= 0) return;
  fitting = true;
  for (int round = 0; round < 3; ++round) {
    const double now = u.text_fit_scale > 0 ? u.text_fit_scale : 1;
    const double natural = u._text_w_curr_in_appsurface / now;
    const double fit = natural > room && natural > 0 ? std::max(min_scale, room / natural) : 1;
    if (std::abs(fit - now) < 1e-3) break;
    u.text_fit_scale = fit;
    u.world().RunUserEvent(&u, UI_USER_REFRESH_TEXT);
  }
  fitting = false;
}
