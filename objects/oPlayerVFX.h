// The particles of a character, shared by the avatar and the remote puppet:
// the player's tail (or the dash trail while invincible) and the dash burst.
// Its creation runs once the player index is known, its removal with the
// host's clean-up.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"

class oPlayerVFX {
 public:
  virtual ~oPlayerVFX() = default;

  // The tail of player `player_index` (none for an index outside 0-3: the
  // entries beside the four tails are other effects) and both emitters.
  void PlayerVFXCreate(eng::Instance& host, int player_index);
  // Frees the emitters.
  void PlayerVFXDestroy();
  bool PlayerVFXCreated() const { return vfx_host_ != nullptr; }

  // The host's tail type: one particle just below it; the dash trail: two
  // in an ellipse around it; any other type nothing.
  void player_part_tail_burst(int type);
  // 16 dash-burst particles in a circle of 40 px around the host.
  void player_part_dash_burst();

  int _part_tail_pt = KVL_NONE;  // table entries (PT_*)
  int _part_tail_pe = KVL_NONE;  // emitter on app_ps0
  int _part_dash0_pt = KVL_NONE;
  int _part_dash0_pe = KVL_NONE;  // emitter on app_ps1
  int _part_dash1_pt = KVL_NONE;

 private:
  eng::Instance* vfx_host_ = nullptr;
};
