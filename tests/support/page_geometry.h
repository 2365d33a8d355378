// Where a page's pieces stand, in interface pixels, read from the widgets'
// own fields as their drawing reads them: a widget's box, the extent of its
// wrapped text as the text pass lays the lines out, a sprite's box, and the
// tests between them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/init.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "ui/oUI.h"

struct GuiRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double cx() const { return (x0 + x1) / 2; }
  double cy() const { return (y0 + y1) / 2; }
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
inline std::ostream& operator<<(std::ostream& o, const GuiRect& r) {
  return o << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// `inner` lies within `outer` shrunk by `margin` on every side.
inline bool GuiInside(const GuiRect& inner, const GuiRect& outer, double margin = 0) {
  return inner.x0 >= outer.x0 + margin - 0.01 && inner.y0 >= outer.y0 + margin - 0.01 &&
         inner.x1 <= outer.x1 - margin + 0.01 && inner.y1 <= outer.y1 - margin + 0.01;
}
inline bool GuiOverlap(const GuiRect& a, const GuiRect& b) {
  return !a.empty() && !b.empty() && a.x0 < b.x1 - 0.01 && b.x0 < a.x1 - 0.01 &&
         a.y0 < b.y1 - 0.01 && b.y0 < a.y1 - 0.01;
}

// Every pair of the named pieces apart.
inline void ExpectApart(const std::vector<std::pair<std::string, GuiRect>>& pieces) {
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(GuiOverlap(pieces[i].second, pieces[j].second))
          << pieces[i].first << " " << pieces[i].second << " over " << pieces[j].first << " "
          << pieces[j].second;
}

// The widget's box: `width` x `height` from its position.
inline GuiRect GuiBoxOf(const oUI& u) {
  return {u.x, u.y, u.x + u.width, u.y + u.height};
}

// The box a sprite covers drawn at (x, y) by its origin.
inline GuiRect GuiSpriteRect(int sprite, double x, double y, double xscale = 1, double yscale = 1) {
  const eng::SpriteDef* s = eng::SpriteRegistry::Find(sprite);
  if (!s) return {};
  return {x - s->xorigin * xscale, y - s->yorigin * yscale, x + (s->width - s->xorigin) * xscale,
          y + (s->height - s->yorigin) * yscale};
}

// The lines of the widget's text as its text pass draws them: each line one
// line spacing below the last (the widget's own spacing when it has one),
// the last one a full line high, the block aligned on the text point.
inline GuiRect GuiTextRect(oUI& u) {
  if (!u._text || u._text->empty()) return {};
  eng::Graphics& g = u.world().graphics();
  const double ds = ruq_globals().display_scale > 0 ? ruq_globals().display_scale : 1;
  if (!g.SetFont(u._font)) return {};
  const double line = g.TextHeight("M");
  const double sep = u._lineheight_in_guisurface.value_or(line);
  const double lines =
      1.0 + static_cast<double>(std::count(u._text->begin(), u._text->end(), '\n'));
  const double s = u._scale;
  const double w = g.TextWidth(*u._text) * s;
  const double total = sep * lines * s;
  const double tx = (u.x + u._text_offset_x) * ds + u._textbox_display_offset_x;
  const double ty = (u.y + u._text_offset_y) * ds + u._textbox_display_offset_y;
  const double left = tx - (u._halign == UI_ALIGN_CENTER  ? w / 2
                            : u._halign == UI_ALIGN_RIGHT ? w
                                                          : 0);
  const double top = ty - (u._valign == UI_ALIGN_MIDDLE   ? total / 2
                           : u._valign == UI_ALIGN_BOTTOM ? total
                                                          : 0);
  const double bottom = top + (sep * (lines - 1) + line) * s;
  return {left / ds, top / ds, (left + w) / ds, bottom / ds};
}

// The number text drawn with the sprite, from what its last draw measured.
inline GuiRect GuiNumberRect(const oUI& u) {
  if (!u._number_text || u._number_text->empty()) return {};
  const double w = u._number_text_width * u._number_xscale;
  const double h = u._number_text_height * u._number_yscale;
  const double nx = u.x + u._number_offset_x, ny = u.y + u._number_offset_y;
  const double left = nx - (u._number_halign == UI_ALIGN_CENTER  ? w / 2
                            : u._number_halign == UI_ALIGN_RIGHT ? w
                                                                 : 0);
  const double top = ny - (u._number_valign == UI_ALIGN_MIDDLE   ? h / 2
                           : u._number_valign == UI_ALIGN_BOTTOM ? h
                                                                 : 0);
  return {left, top, left + w, top + h};
}
