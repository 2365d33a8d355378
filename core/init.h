// The start-up script: the global colours and modes, the steps of the higher
// subsystems (the interface surfaces) and the room classes the UI controller
// uses. Runs once before the first room.
#pragma once

#include <array>
#include <cstdint>

// The globals it sets, per world: world.Get<RuqGlobals>().
struct RuqGlobals {
  std::uint32_t ruq_path_color = 0x88BEC8;  // colours are 0xRRGGBB
  // Colour of each player by player index.
  std::array<std::uint32_t, 4> player_colors{0x0084FF, 0x1BC300, 0xFF9000, 0xFF00C6};
  // Screen pixels per view unit; the camera sets it.
  double display_scale = 1;
  // Layout mode of the virtual sticks.
  int vs_mode = 0;
};

RuqGlobals& ruq_globals();

// Resets the globals, then runs every registered start-up step in
// registration order (the interface surfaces, made as none).
void init_globals();

// A higher subsystem's share of the start-up script (the interface surfaces),
// registered next to its code at program start-up, like a type.
using InitStep = void (*)();
void init_register_step(InitStep step);

// Every room except Game, Kavel, Init and Overlays.
bool is_room_menu_room(int room);
// A menu room other than Privacy and Setting_ads.
bool is_room_lobby_room(int room);
