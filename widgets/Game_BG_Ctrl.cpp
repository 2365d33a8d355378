/*
 * Blends a layer's colour over time: a transition call stores the two entries and restarts the
 * elapsed time, OnUpdate writes the mixed colour until the duration is over, and creation, room
 * start and room end put the state back to idle.
 */
#include "widgets/Game_BG_Ctrl.h"

#include "engine/world.h"
#include "widgets/oBG_Inst01.h"

ENG_REGISTER(Game_BG_Ctrl);

void Game_BG_Ctrl::OnCreate() {
  Reset_Game_BG();
}

void Game_BG_Ctrl::OnRoomStart() {
  Reset_Game_BG();
}

void Game_BG_Ctrl::OnRoomEnd() {
  Reset_Game_BG();
}

void Game_BG_Ctrl::Reset_Game_BG() {
  curr_bg_layer_color = prev_bg_layer_color = 0;
  state = 0;
  _game_bg_time_elased = 0;
}

void Game_BG_Ctrl::Game_BG_transition(int index, double seconds, int easing) {
  // Only three entries: a slip must not read past them.
  if (index < 0 || index >= static_cast<int>(bg_layer_color.size())) return;
  // The blend starts from the last target entry, not from the colour on screen, so a call during a
  // transition begins at that target's full colour.
  prev_bg_layer_color = curr_bg_layer_color;
  curr_bg_layer_color = index;
  _game_bg_time_elased = 0;
  state = 1;
  _game_bg_time = seconds;
  transition_easing = easing;
  world().ForEach<oBG_Inst01>(
      [&](oBG_Inst01* d) { d->transition_to_color(index, seconds, easing); });
}

void Game_BG_Ctrl::OnUpdate() {
  if (state != 1) return;
  _game_bg_time_elased += world().delta_time_us() / 1e6;
  // A duration of zero or less gives 1 without dividing, so the target colour is set in one
  // update.
  const double t = _game_bg_time > 0 ? clamp01(_game_bg_time_elased / _game_bg_time) : 1;
  const HsvColor& a = bg_layer_color[prev_bg_layer_color];
  const HsvColor& b = bg_layer_color[curr_bg_layer_color];
  const HsvColor c{twerp(transition_easing, a.hue, b.hue, t),
                   twerp(EASE_LINEAR, a.saturation, b.saturation, t),
                   twerp(EASE_LINEAR, a.value, b.value, t)};
  if (eng::Layer* l = world().FindLayer(GAME_BG_LAYER)) l->background_blend = c.ToColor();
  // Tested after the colour is written, so the last update has already put t = 1 on the layer.
  if (_game_bg_time_elased >= _game_bg_time) {
    _game_bg_time_elased = 0;
    state = 0;
  }
}
