// Room Game's set-up: the spawn points, the heads-up page with its coin
// display and the seven instruction widgets, the pause and game-over pages,
// and the room's click handling. The game itself comes from the game
// controller at room start.
#pragma once

#include "engine/world.h"
#include "ui/UI_Room_Ctrl.h"

// Names of the pages' widgets that the handling and the relayout find.
inline constexpr const char* kGameInstructionToggle = "game_instruction_toggle";
inline constexpr const char* kGamePauseButton = "game_pause_button";
inline constexpr const char* kGameTimeDisplay = "game_time_display";
inline constexpr const char* kGamePauseDim = "game_pause_dim";
inline constexpr const char* kGamePauseTitle = "game_pause_title";
inline constexpr const char* kGamePauseResume = "game_pause_resume";
inline constexpr const char* kGamePauseLeave = "game_pause_leave";
inline constexpr const char* kGameOverTitle = "game_over_title";
inline constexpr const char* kGameOverTile0 = "game_over_tile_0";
inline constexpr const char* kGameOverTile1 = "game_over_tile_1";
inline constexpr const char* kGameOverContinue = "game_over_continue";

// The hammer instruction stands here in interface pixels whatever the window.
inline constexpr double kHammerInstructionX = 450;
inline constexpr double kHammerInstructionY = 240;
// How dark the pause page keeps the field under it.
inline constexpr double kGamePauseDimAlpha = 0.55;
// How far the single game-over tile and the continue button move together.
inline constexpr double kGameOverSingleShift = 36;

class UI_Game_Room_Ctrl : public UI_Room_Ctrl {
  ENG_OBJECT(UI_Game_Room_Ctrl, UI_Room_Ctrl)
 public:
  void init_room() override;
};

// After a refresh of the game-over feed with `msg_total_num` messages: one
// tile sits lower and the button higher, so that the two stand together.
void game_over_relayout(int msg_total_num);

// The room's creation code.
void build_room_Game(eng::World& w);
