// A drawing backend for tests that keeps every sprite piece drawn, in target
// pixels, instead of drawing it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics.h"

// Each Do hook appends one record to a public vector in call order, so a test runs its drawing and
// then reads the vectors. State that a hook is not passed, such as the target, draw colour or text
// alignment, is read from the base class at that moment, so later state changes leave earlier
// records alone. Order is kept within one vector only: nothing tells whether a text came before a
// sprite. No hook empties the vectors, so counts run on until the test clears them.
struct DrawnPiece {
  std::string sprite;
  int frame;
  double left, top, w, h;  // source rectangle
  double x, y, xscale, yscale, angle;
  eng::Color blend;
  double alpha;
  int target;
  bool flat = false;
  std::vector<eng::ColorReplacement> replace;  // the colour replacement in force
};

struct DrawnSurface {
  int id;
  double x, y, xscale, yscale;
  bool blend, filter;
  int target;
};

struct DrawnText {
  std::string font;
  double x, y;
  std::string text;
  double xscale, yscale, angle, line_sep;
  eng::HAlign halign;
  eng::VAlign valign;
  eng::Color color;
  double alpha;
  int target;
};

// Lines, rectangles and circles in the draw colour.
struct DrawnShape {
  enum Kind { kLine, kRect, kCircle } kind;
  double x1, y1, x2, y2, width;  // a circle: centre and radius in x2
  bool outline;
  eng::Color color;
  double alpha;
  int target;
};

class RecordingGraphics : public eng::Graphics {
 public:
  std::vector<DrawnPiece> pieces;
  std::vector<DrawnSurface> surfaces_drawn;
  // One entry for each change notice, not for each draw.
  std::vector<int> targets_seen;
  std::vector<DrawnText> texts;
  std::vector<DrawnShape> shapes;
  int text_measures = 0;  // widths taken

 protected:
  void DoSprite(const eng::SpriteDef& s, int frame, double left, double top, double w, double h,
                double x, double y, double xscale, double yscale, double angle, double, double,
                eng::Color blend, double alpha, bool flat) override {
    // The braces fill DrawnPiece by position, so its fields and this list must change together.
    // The two unnamed doubles are dropped.
    pieces.push_back({s.name, frame, left, top, w, h, x, y, xscale, yscale, angle, blend, alpha,
                      target(), flat, replace_colors()});
  }
  void DoSurface(int id, double x, double y, double xscale, double yscale, eng::Color,
                 double) override {
    // The colour and alpha passed in are not kept, so tests cannot check a surface's tint.
    surfaces_drawn.push_back({id, x, y, xscale, yscale, blend_enabled(), filter(), target()});
  }
  void DoTargetChanged(int id) override { targets_seen.push_back(id); }
  void DoText(const eng::FontDef& f, double x, double y, std::string_view text, double xs,
              double ys, double angle, double line_sep) override {
    // The text is copied because a string_view does not own its characters.
    texts.push_back({f.name, x, y, std::string(text), xs, ys, angle, line_sep, halign(), valign(),
                     color(), alpha(), target()});
  }
  void DoLine(double x1, double y1, double x2, double y2, double width) override {
    shapes.push_back({DrawnShape::kLine, x1, y1, x2, y2, width, false, color(), alpha(), target()});
  }
  void DoRect(double x1, double y1, double x2, double y2, bool outline) override {
    shapes.push_back({DrawnShape::kRect, x1, y1, x2, y2, 0, outline, color(), alpha(), target()});
  }
  void DoCircle(double x, double y, double r, bool outline) override {
    // A circle at (10, 20) of radius 5 becomes x1 10, y1 20, x2 5, with y2 and width 0.
    shapes.push_back({DrawnShape::kCircle, x, y, r, 0, 0, outline, color(), alpha(), target()});
  }
  double DoTextWidth(const eng::FontDef& f, std::string_view line) override {
    ++text_measures;
    // The base class still supplies the width, so counting does not alter text layout.
    return eng::Graphics::DoTextWidth(f, line);
  }
};
