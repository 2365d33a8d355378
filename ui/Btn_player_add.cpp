/*
 * Draws the lobby's team slots and the indicator over them. Both widgets take over the
 * sprite-drawing user event and pass other events on to oUI. Colours come from the shared player
 * palette by slot number, and the game controller's my_index decides which occupied slot still
 * accepts taps.
 */
#include "ui/Btn_player_add.h"

#include <cmath>

#include "core/init.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "ui/coop_links.h"

ENG_REGISTER(Btn_player_add);
ENG_REGISTER(Btn_player_indicator);

namespace {

// A slot outside 0 to 3 falls back to the first colour, so slot 5 is drawn like slot 0 and the
// palette is not overrun.
eng::Color PlayerColor(int slot) {
  const auto& colors = ruq_globals().player_colors;
  return colors[static_cast<std::size_t>(slot < 0 || slot > 3 ? 0 : slot)];
}

int MyIndex() {
  const Game_Ctrl* gc = game_ctrl();
  return gc ? gc->my_index : 0;
}

}  // namespace

void Btn_player_add::OnCreate() {
  oUI::OnCreate();
  anchor = 1;
  width = touch_area_w = 72;
  height = touch_area_h = 96;
}

void Btn_player_add::OnUpdate() {
  // Another player's slot takes no taps; the own slot and empty ones do.
  display_only = player_sprite != KVL_NONE && player_no != MyIndex();
  // The base step comes after display_only is set, so that it works with this frame's value.
  oUI::OnUpdate();
}

void Btn_player_add::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) {
    oUI::OnUserEvent(number);
    return;
  }
  eng::Graphics& g = world().graphics();
  const double x0 = std::round(x), y0 = std::round(y + pressed_offset_y);
  if (player_sprite == KVL_NONE) {
    g.DrawSprite(g.FindSprite("s_player_add"), 0, x0, y0, 1, 1, 0, image_blend, image_alpha);
  } else {
    g.DrawSprite(g.FindSprite("s_player_plate"), 0, x0, y0, 1, 1, 0, PlayerColor(player_no),
                 image_alpha);
    // (36, 48) is the middle of the 72 by 96 slot.
    g.DrawSprite(coop_safe_sprite(player_sprite), 0, x0 + 36, y0 + 48, 1, 1, 0, image_blend,
                 image_alpha);
  }
  g.DrawSprite(g.FindSprite("s_player_badge"), player_no, x0 + 8, y0 + 6, 1, 1, 0, image_blend,
               image_alpha);
}

void Btn_player_indicator::OnCreate() {
  oUI::OnCreate();
  anchor = 1;
  display_only = true;
}

void Btn_player_indicator::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) {
    oUI::OnUserEvent(number);
    return;
  }
  eng::Graphics& g = world().graphics();
  const double x0 = std::round(x), y0 = std::round(y);
  // Slots stand p_btn_sep apart: with 82, slot 2 starts 164 to the right of the indicator's
  // origin.
  const double own = x0 + p_btn_sep * player_no;
  g.DrawSprite(g.FindSprite("s_indicator_border"), 0, own - 2, y0 - 2, 1, 1, 0, image_blend,
               image_alpha);
  g.DrawSprite(g.FindSprite("s_indicator_plate"), 0, own, y0, 1, 1, 0, PlayerColor(player_no),
               image_alpha);
  // A team never has more than four slots, whatever a peer reports.
  for (std::size_t i = 0; i < player_status.size() && i < 4; ++i) {
    const int slot = static_cast<int>(i);
    if (slot == player_no || player_status[i] == TEAM_STATE_LOBBY) continue;
    const double sx = x0 + p_btn_sep * slot;
    g.DrawSprite(g.FindSprite("s_status_plate"), 0, sx, y0, 1, 1, 0, PlayerColor(slot),
                 image_alpha);
    g.DrawSprite(g.FindSprite("s_status_icon"), 0, sx + 36, y0 + 4, 1, 1, 0, PlayerColor(slot),
                 image_alpha);
  }
}
