// The game room's background colour: the layer "Background" eased from one
// theme colour to another when the game enters or leaves boss mode.
#pragma once

#include <array>

#include "core/twerp.h"
#include "engine/instance.h"
#include "widgets/hsv_color.h"

class Game_BG_Ctrl : public eng::Instance {
  ENG_OBJECT(Game_BG_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnRoomStart() override;
  void OnRoomEnd() override;

  // Eases to theme colour `index` (0-2) over `seconds` and moves every
  // decoration to that colour set; an index outside the entries is ignored.
  void Game_BG_transition(int index, double seconds, int easing);
  // Back to entry 0 without touching the layer's colour.
  void Reset_Game_BG();

  std::array<HsvColor, 3> bg_layer_color{
      {{180, 20, 100}, {270, 77, 100}, {225, 85, 85}}};  // pale cyan, violet, deep blue
  int curr_bg_layer_color = 0;
  int prev_bg_layer_color = 0;
  int state = 0;  // 0 idle, 1 in a transition
  double _game_bg_time_elased = 0;
  double _game_bg_time = 2;
  int transition_easing = EASE_IN_EXPO;
};

inline constexpr const char* GAME_BG_LAYER = "Background";
