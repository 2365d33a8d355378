// The game's sound assets, synthesised at start-up: one clip per sound-effect
// id (clip number = effect id) and the four music tracks.
#pragma once

#include <span>

#include "engine/audio.h"

// Music tracks (sound assets after the thirty effect clips).
inline constexpr int game_music = 31;
inline constexpr int menu_music = 32;
inline constexpr int boss_intro_music = 33;
inline constexpr int boss_loop_music = 34;
// The looped clip of the boss outro (`SFX_OUTRO_LOOP`).
inline constexpr int windfl = 17;

struct SoundAsset {
  int id;
  const char* name;
  double seconds;
};

std::span<const SoundAsset> sound_assets();

// The asset's clip; without samples it carries only its length.
eng::Clip make_sound_clip(const SoundAsset& asset, bool with_samples);

// Registers every asset that the backend does not have yet.
void register_sounds(eng::Audio& audio);
