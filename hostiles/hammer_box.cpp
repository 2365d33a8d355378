/*
 * Draws a hammer's box sprite, swapping two of its colours when a pair is given.
 */
#include "hostiles/hammer_box.h"

#include <cmath>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/world.h"

namespace {

std::uint32_t ToColor(const ShaderColor& c) {
  // Clamped before scaling so a channel stays within 0 to 255; 0.8 becomes 204.
  auto byte = [](double f) { return static_cast<int>(std::lround(clamp01(f) * 255)); };
  return eng::MakeColor(byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

void draw_hammer_box(eng::World& w, int spr, double frame, double x, double y,
                     const std::optional<BoxColors>& colors) {
  eng::Graphics& g = w.graphics();
  if (!g.SpriteExists(spr)) return;
  if (colors) {
    g.SetReplaceColors({{eng::MakeColor(255, 204, 0), 1, ToColor((*colors)[0]), 1},
                        {eng::MakeColor(255, 255, 0), 1, ToColor((*colors)[1]), 1},
                        {eng::kWhite, 1, eng::kWhite, 1}});
    g.DrawSprite(spr, frame, x, y);
    // Without the reset, later draws would be recoloured too.
    g.ResetReplaceColors();
  } else {
    g.DrawSprite(spr, frame, x, y);
  }
}
