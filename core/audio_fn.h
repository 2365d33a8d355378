// Sound effects and music. Game code asks for an effect by its id and for a
// music track by its asset; the settings, the mute and the playing music
// voice are per-device state (AudioState).
#pragma once

#include <array>
#include <cstdint>

#include "core/sound_bank.h"
#include "engine/world.h"

enum SfxId {
  SFX_LOGO = 1,
  SFX_CLICK = 2,
  SFX_SCROLL = 3,
  SFX_DASH = 4,
  SFX_COLLECT = 5,
  SFX_COIN = 6,
  SFX_PLAYER_DOWN = 7,
  SFX_EXPLOSION = 8,
  SFX_PLAYER_SPAWN = 9,
  SFX_GAME_START = 10,
  SFX_CONFIRM = 11,
  SFX_WAVE_CLEAR = 12,
  SFX_BOSS_BLAST = 13,
  SFX_BOSS_ACTIVE = 14,
  SFX_HAZARD_ACTIVE = 15,
  SFX_HAMMER_KISS = 16,
  SFX_OUTRO_LOOP = 17,
  SFX_LETTER_COLLECTED = 18,
  SFX_BOSS_OUTRO = 19,
  SFX_HAMMER_ICECREAM = 20,
  SFX_HAMMER_LOLLIPOP = 21,
  SFX_COUNTDOWN = 22,
  SFX_TIME_BONUS = 23,
  SFX_REWARD = 24,
  SFX_LOTTERY_OPEN = 25,
  SFX_LOTTERY_COIN = 26,
  SFX_LOTTERY_SHAKE = 27,
  SFX_LOTTERY_DROP = 28,
  SFX_LOTTERY_FLASH = 29,
  SFX_LOTTERY_TICK = 30,
};

// How an effect id is played.
struct SfxEntry {
  int clip;
  double gain;
  double priority;
  bool loop;
};
// Null for an id that is not an effect.
const SfxEntry* sfx_entry(int id);

struct AudioState {
  bool music_on = true;
  bool sound_on = true;
  bool mute_audio = false;
  int music_id = eng::kNoVoice;
  std::int64_t gold_timestamp = 0;  // wall-clock ms of the last coin sound
  bool loaded = false;
  const eng::Audio* registered = nullptr;  // the backend that has the clips
  // The voice each effect started last and the frame it started in.
  struct LastPlay {
    std::uint64_t frame = 0;
    int voice = eng::kNoVoice;
  };
  std::array<LastPlay, SFX_LOTTERY_TICK + 1> last_sfx{};
};
// The device's audio state; the first use counts as loading the audio (the
// coin clock starts then).
AudioState& audio_state();

// Loads the audio before the first room: the state, and the clips into the
// world's audio backend (synthesised when the backend plays them).
void audio_init();

// One voice of an effect per frame: a second play in the frame of the first
// (two knock-outs at once) starts nothing and answers true, as the first
// voice sounds for both.
bool try_play_sfx(int id);
bool try_play_music(int track);
void toggle_music();
void toggle_music(bool on);
void toggle_sound();
void toggle_sound(bool on);
bool is_music_on();
bool is_sound_on();
// Whether both name the same track; a voice counts as its track while it plays.
bool is_same_audio(int voice_or_track, int track);
void audio_set_mute(bool on);

// Takes the settings kept in the saved record without playing or stopping
// anything (toggle_music and toggle_sound apply them with their effects).
void audio_set_settings(bool music_on, bool sound_on);
