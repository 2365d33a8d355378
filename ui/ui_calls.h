// What the UI controller and the openers ask of parts of the game that are
// not built yet: the game controller and the message feed. Those fill these
// per world when they exist (world.Get<UiCalls>()); unset, a call does nothing.
#pragma once

#include <functional>

struct UiCalls {
  // `SetLocalPlayerState` of `Game_Ctrl`: marks the own player busy for the team.
  std::function<void(bool busy)> SetLocalPlayerState;
  // `ResetVirtualStickRegions` of `Game_Ctrl` for a stick mode.
  std::function<void(int mode)> ResetVirtualStickRegions;
  // `PauseGame` of `Game_Ctrl` (the pause button).
  std::function<void(bool pause)> PauseGame;
  // The host's answer to a join request (`Game_Ctrl`'s join window).
  std::function<void(int socket, int sprite, bool accept)> AnswerJoinRequest;
  // `refresh_messages` on every message controller (`oMsg_Ctrl` and its children).
  std::function<void()> refresh_messages;
};
