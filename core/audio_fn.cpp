/*
 * Plays effects and music on the current world's audio backend, subject to the settings and the
 * mute. An effect id is looked up in a table, then started with that entry's clip, gain and
 * priority; music is followed by the one voice in music_id, so a new track can stop the old one.
 * Both take their state from audio_state and reach the backend through audio, which registers the
 * clips before handing it out. The toggles change a setting and act on what is playing, while the
 * setters at the end only store values.
 */
#include "core/audio_fn.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kMusicPriority = 0.7;
constexpr double kCoinRunSeconds = 0.5;
constexpr double kCoinPitchStep = 1.1;
constexpr double kCoinPitchMin = 0.5;
constexpr double kCoinPitchMax = 1.8;

// Index = effect id; entry 0 is unused.
constexpr std::array<SfxEntry, 31> kSfx{{
    {0, 0, 0, false},
    {SFX_LOGO, 1, 0, false},
    {SFX_CLICK, 1, 10, false},
    {SFX_SCROLL, 0.8, 0, false},
    {SFX_DASH, 1, 0, false},
    {SFX_COLLECT, 1, 0, false},
    {SFX_COIN, 0.8, 0, false},
    {SFX_PLAYER_DOWN, 0.8, 0, false},
    {SFX_EXPLOSION, 1, 0, false},
    {SFX_PLAYER_SPAWN, 0.8, 0, false},
    {SFX_GAME_START, 1, 0, false},
    {SFX_CONFIRM, 1, 0, false},
    {SFX_WAVE_CLEAR, 1, 0, false},
    {SFX_BOSS_BLAST, 1, 0, false},
    {SFX_BOSS_ACTIVE, 1, 0, false},
    {SFX_HAZARD_ACTIVE, 1, 0, false},
    {SFX_HAMMER_KISS, 1, 0, false},
    {windfl, 0.1, 0, true},
    {SFX_LETTER_COLLECTED, 1, 0, false},
    {SFX_BOSS_OUTRO, 1, 0, false},
    {SFX_HAMMER_ICECREAM, 1, 0, false},
    {SFX_HAMMER_LOLLIPOP, 1, 0, false},
    {SFX_COUNTDOWN, 1, 0, false},
    {SFX_TIME_BONUS, 1, 0, false},
    {SFX_REWARD, 1, 0, false},
    {SFX_LOTTERY_OPEN, 1, 0, false},
    {SFX_LOTTERY_COIN, 1, 0, false},
    {SFX_LOTTERY_SHAKE, 1, 0, false},
    {SFX_LOTTERY_DROP, 1, 0, false},
    {SFX_LOTTERY_FLASH, 1, 0, false},
    {SFX_LOTTERY_TICK, 1, 0, false},
}};

eng::Audio& audio() {
  eng::Audio& a = eng::World::Current().audio();
  // A backend set after start-up gets the clips at its first use.
  AudioState& s = audio_state();
  // Registration is remembered by the backend's address, so it happens once until another backend
  // takes its place.
  if (s.registered != &a) {
    register_sounds(a);
    s.registered = &a;
  }
  return a;
}

}  // namespace

const SfxEntry* sfx_entry(int id) {
  // The range check also keeps out entry 0. The table is indexed directly, so its order must
  // follow the SfxId values.
  if (id < SFX_LOGO || id > SFX_LOTTERY_TICK) return nullptr;
  return &kSfx[static_cast<std::size_t>(id)];
}

AudioState& audio_state() {
  eng::World& w = eng::World::Current();
  AudioState& s = w.Get<AudioState>();
  // Done once per state, so later calls do not restart the coin clock.
  if (!s.loaded) {
    s.loaded = true;
    s.gold_timestamp = w.clock().WallMs();
  }
  return s;
}

void audio_init() {
  audio_state();
  audio();
}

bool try_play_sfx(int id) {
  AudioState& s = audio_state();
  // Leaving this early keeps the coin pitch and the last-play record untouched: silent coins do
  // not advance a run.
  if (!s.sound_on || s.mute_audio) return false;
  const SfxEntry* e = sfx_entry(id);
  if (!e) return false;
  eng::Audio& a = audio();
  // Voices of one clip started together only add up to a louder sound.
  AudioState::LastPlay& last = s.last_sfx[static_cast<std::size_t>(id)];
  const std::uint64_t frame = eng::World::Current().frame();
  // The frame of an effect that never started is 0 by default, so the voice is checked as well to
  // tell it from a start in frame 0.
  if (last.voice != eng::kNoVoice && last.frame == frame && a.IsVoicePlaying(last.voice)) {
    return true;
  }
  if (id == SFX_COIN) {
    // Coins in quick succession climb in pitch.
    const std::int64_t now = eng::World::Current().clock().WallMs();
    const double since = static_cast<double>(now - s.gold_timestamp) / 1000.0;
    // A run from pitch 1 goes 1, 1.1, 1.21 and so on; the seventh step would be 1.95 and is held
    // at 1.8. A pause of half a second or more starts again at 1.
    const double pitch = since < kCoinRunSeconds ? std::clamp(a.ClipPitch(e->clip) * kCoinPitchStep,
                                                              kCoinPitchMin, kCoinPitchMax)
                                                 : 1.0;
    a.SetClipPitch(e->clip, pitch);
    s.gold_timestamp = now;
  }
  // The gain goes with the start: the device may mix before a later call.
  const eng::VoiceId v = a.Play(e->clip, e->priority, e->loop, e->gain);
  // A failed start leaves the record alone, so another request in the same frame tries again.
  if (v == eng::kNoVoice) return false;
  last = {frame, v};
  return true;
}

bool try_play_music(int track) {
  AudioState& s = audio_state();
  if (s.mute_audio) return false;
  // With music off the voice is only forgotten, not stopped; stopping is done in toggle_music.
  if (!s.music_on) {
    s.music_id = eng::kNoVoice;
    return false;
  }
  eng::Audio& a = audio();
  // A track that is already playing goes on from where it is instead of restarting, and counts as
  // success.
  if (a.IsClipPlaying(track)) return true;
  if (s.music_id != eng::kNoVoice && a.IsVoicePlaying(s.music_id) &&
      a.VoiceClip(s.music_id) != track) {
    // The old track ends before the new one starts so that they do not overlap; if the start then
    // fails, the old one stays stopped.
    a.Stop(s.music_id);
  }
  const eng::VoiceId v = a.Play(track, kMusicPriority, true, 1);
  if (v == eng::kNoVoice) return false;
  s.music_id = v;
  return true;
}

void toggle_music() {
  toggle_music(!audio_state().music_on);
}

void toggle_music(bool on) {
  AudioState& s = audio_state();
  // Stored before the call below, because try_play_music refuses while the setting is off.
  s.music_on = on;
  if (on) {
    try_play_music(menu_music);
    return;
  }
  eng::Audio& a = audio();
  // With effects off too, everything can stop; otherwise only music is stopped and running effects
  // play on.
  if (!s.sound_on) {
    a.StopAll();
  } else {
    a.StopClip(game_music);
    a.StopClip(menu_music);
    // The boss tracks too: with music off nothing would ever stop them.
    if (s.music_id != eng::kNoVoice) a.Stop(s.music_id);
  }
}

void toggle_sound() {
  toggle_sound(!audio_state().sound_on);
}

void toggle_sound(bool on) {
  AudioState& s = audio_state();
  s.sound_on = on;
  // StopAll would also cut the music, so while music is on, effects already sounding are left to
  // finish.
  if (!on && !s.music_on) audio().StopAll();
}

bool is_music_on() {
  return audio_state().music_on;
}
bool is_sound_on() {
  return audio_state().sound_on;
}

bool is_same_audio(int voice_or_track, int track) {
  const int clip =
      eng::IsVoiceId(voice_or_track) ? audio().VoiceClip(voice_or_track) : voice_or_track;
  // A negative clip matches nothing, not even an equal negative track.
  return clip >= 0 && clip == track;
}

void audio_set_mute(bool on) {
  // Only later starts are blocked; voices already playing are not touched here.
  audio_state().mute_audio = on;
}

void audio_set_settings(bool music_on, bool sound_on) {
  AudioState& s = audio_state();
  s.music_on = music_on;
  s.sound_on = sound_on;
}
