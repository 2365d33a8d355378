// A drawing backend for tests that keeps every sprite piece drawn, in target
// pixels, instead of drawing it.
#pragma once

#include <string>
#include <vector>

#include "engine/graphics.h"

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

class RecordingGraphics : public eng::Graphics {
 public:
  std::vector<DrawnPiece> pieces;
  std::vector<DrawnSurface> surfaces_drawn;
  std::vector<int> targets_seen;

 protected:
  void DoSprite(const eng::SpriteDef& s, int frame, double left, double top, double w, double h,
                double x, double y, double xscale, double yscale, double angle, double, double,
                eng::Color blend, double alpha, bool flat) override {
    pieces.push_back({s.name, frame, left, top, w, h, x, y, xscale, yscale, angle, blend, alpha,
                      target(), flat, replace_colors()});
  }
  void DoSurface(int id, double x, double y, double xscale, double yscale, eng::Color,
                 double) override {
    surfaces_drawn.push_back({id, x, y, xscale, yscale, blend_enabled(), filter(), target()});
  }
  void DoTargetChanged(int id) override { targets_seen.push_back(id); }
};
