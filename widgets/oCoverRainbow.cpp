/*
 * Cycles the sprite's bands by replacing colours at draw time: OnEarlyUpdate steps an offset, and
 * OnUserEvent draws through the shifted palette.
 */
#include "widgets/oCoverRainbow.h"

#include "core/art_effects.h"
#include "engine/world.h"

ENG_REGISTER(oCoverRainbow);

void oCoverRainbow::OnCreate() {
  if (sprite_index < 0) sprite_index = art::kRainbowFirst + 2;
  oUI::OnCreate();
  anchor = 4;
  inactive_offset_type = 0;
  // The sprite is painted in these same colours, band k in colour k.
  for (std::size_t k = 0; k < rainbow_colors.size(); ++k)
    rainbow_colors[k] = art::kRainbowColors[k];
}

void oCoverRainbow::OnEarlyUpdate() {
  if (!is_anim_active) return;
  anim_ts += world().delta_time_us() / 1e6;
  if (anim_ts > anim_time) {
    ++color_index_offset;
    // Restarting from 0 allows at most one step per update, even after a long frame.
    anim_ts = 0;
  }
}

void oCoverRainbow::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE || !is_anim_active) {
    oUI::OnUserEvent(number);
    return;
  }
  std::vector<eng::ColorReplacement> pairs;
  for (int k = 0; k < 5; ++k) {
    // With offset 1, band 0 takes colour 1 and band 4 wraps round to colour 0.
    pairs.push_back({rainbow_colors[k], 1, rainbow_colors[(k + color_index_offset) % 5], 1});
  }
  eng::Graphics& g = world().graphics();
  g.SetReplaceColors(pairs);
  oUI::OnUserEvent(number);
  // The replacement is graphics state, so it is cleared before anything else draws.
  g.ResetReplaceColors();
}
