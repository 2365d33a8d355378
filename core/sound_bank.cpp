/*
 * Builds the game's sounds from code instead of loading recordings. A table gives each clip its
 * number, name and length; `register_sounds` walks it, and for each clip the audio backend lacks,
 * `make_sound_clip` either fills in a bare length or has `Render` draw tones and noise into a
 * buffer. `Render` works through small helpers for notes, sweeps and noise, and `Tune` stacks
 * those into the looping music. The lengths in the table and the times in `Render` describe the
 * same sound, so they must be changed together.
 */
#include "core/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/synth.h"

using eng::synth::Buffer;
using eng::synth::NoteHz;
using eng::synth::Tone;
using eng::synth::Wave;

namespace {

constexpr int kRate = 22050;

// Tunes: beats per minute and bars of four beats.
constexpr double kMenuBpm = 100, kGameBpm = 140, kBossBpm = 150;
constexpr int kMenuBars = 4, kGameBars = 8, kBossBars = 4;
// Length in seconds: 8 bars at 140 beats per minute last 8 * 4 * 60 / 140 = about 13.71 s. The
// table takes its tune lengths from the same constants that `Render` passes to `Tune`, so a tune
// fills its clip exactly and the loop stays in time.
constexpr double Bars(double bpm, int bars) {
  return bars * 4 * 60.0 / bpm;
}

// The size is fixed: another row needs a larger number, while a number larger than the rows leaves
// zeroed entries with a null name. A new id also needs a case in `Render`, or nothing is drawn for
// it. Ids from `game_music` up are handled as music by `Loops` and `make_sound_clip`, so an effect
// must not be numbered there.
constexpr std::array<SoundAsset, 34> kAssets{{
    {1, "sfx_logo", 1.2},
    {2, "sfx_click", 0.05},
    {3, "sfx_scroll", 0.06},
    {4, "sfx_dash", 0.28},
    {5, "sfx_collect", 0.3},
    {6, "sfx_coin", 0.32},
    {7, "sfx_player_down", 0.55},
    {8, "sfx_explosion", 0.65},
    {9, "sfx_player_spawn", 0.4},
    {10, "sfx_game_start", 0.8},
    {11, "sfx_confirm", 0.2},
    {12, "sfx_wave_clear", 1.1},
    {13, "sfx_boss_blast", 1.6},
    {14, "sfx_boss_active", 0.6},
    {15, "sfx_hazard_active", 0.14},
    {16, "sfx_hammer_kiss", 0.32},
    {17, "windfl", 4.0},
    {18, "sfx_letter_collected", 0.55},
    {19, "sfx_boss_outro", 1.3},
    {20, "sfx_hammer_icecream", 0.35},
    {21, "sfx_hammer_lollipop", 0.22},
    {22, "sfx_countdown", 0.14},
    {23, "sfx_time_bonus", 0.45},
    {24, "sfx_reward", 0.9},
    {25, "sfx_lottery_open", 0.65},
    {26, "sfx_lottery_coin", 0.32},
    {27, "sfx_lottery_shake", 0.55},
    {28, "sfx_lottery_drop", 0.42},
    {29, "sfx_lottery_flash", 0.85},
    {30, "sfx_lottery_tick", 0.035},
    {game_music, "game_music", Bars(kGameBpm, kGameBars)},
    {menu_music, "menu_music", Bars(kMenuBpm, kMenuBars)},
    {boss_intro_music, "boss_intro_music", 4.0},
    {boss_loop_music, "boss_loop_music", Bars(kBossBpm, kBossBars)},
}};

// Adds one steady pitch, given as a MIDI note number. The release is 0.04 s but at most a third of
// the note, so a 0.035 s tick gets about 0.012 s and the fade cannot outlast the sound.
void Note(Buffer& b, Wave w, double midi, double at, double len, double gain, double decay = 0) {
  Tone t;
  t.wave = w;
  t.hz = NoteHz(midi);
  t.at = at;
  t.length = len;
  t.gain = gain;
  t.decay = decay;
  t.release = std::min(0.04, len / 3);
  b.Add(t);
}

// Takes hertz, not a MIDI number as `Note` does, and gives the tone a second pitch to glide to.
void Sweep(Buffer& b, Wave w, double hz, double hz_end, double at, double len, double gain,
           double decay = 0) {
  Tone t;
  t.wave = w;
  t.hz = hz;
  t.hz_end = hz_end;
  t.at = at;
  t.length = len;
  t.gain = gain;
  t.decay = decay;
  t.release = std::min(0.04, len / 3);
  b.Add(t);
}

// Noise has no pitch; `smooth` and `decay` shape it instead. The short default attack suits hits,
// and callers that want a swell pass a longer one.
void Noise(Buffer& b, double at, double len, double gain, double smooth, double decay,
           double attack = 0.002) {
  Tone t;
  t.wave = Wave::kNoise;
  t.at = at;
  t.length = len;
  t.gain = gain;
  t.smooth = smooth;
  t.decay = decay;
  t.attack = attack;
  t.release = std::min(0.05, len / 3);
  b.Add(t);
}

// A noise burst over a sine that drops to a third of its starting pitch. Both decays are divided
// by the length, so decay times length stays the same for short and long booms. With 0.65 s and 45
// Hz the sine falls from 135 to 45 Hz in 0.52 s.
void Boom(Buffer& b, double at, double len, double low_hz) {
  Noise(b, at, len, 0.9, 0.85, 4.0 / len);
  Sweep(b, Wave::kSine, low_hz * 3, low_hz, at, len * 0.8, 0.8, 3.0 / len);
}

void Arpeggio(Buffer& b, Wave w, std::initializer_list<double> notes, double at, double step,
              double len, double gain) {
  for (double n : notes) {
    Note(b, w, n, at, len, gain, 4);
    at += step;
  }
}

// --- Tunes: a bass, a chord arpeggio, a melody and light drums per bar.
void Kick(Buffer& b, double at) {
  Sweep(b, Wave::kSine, 130, 45, at, 0.18, 0.7, 12);
}
void Snare(Buffer& b, double at) {
  Noise(b, at, 0.14, 0.35, 0.3, 18);
}
void Hat(Buffer& b, double at) {
  Noise(b, at, 0.04, 0.12, 0.0, 60);
}

struct Chord {
  int root;  // MIDI note
  bool minor;
};

// Chords advance once per bar and the melody once per half beat, both wrapping by remainder, so
// the two counts must be above 0 and no larger than their arrays. The eight-bar game tune runs
// through its four chords and 32 melody steps twice. `busy` doubles the bass notes, makes them a
// saw wave and adds the snare.
void Tune(Buffer& b, double bpm, int bars, const Chord* chords, int chord_count, const int* melody,
          int melody_count, Wave lead, bool busy) {
  const double beat = 60.0 / bpm;
  for (int bar = 0; bar < bars; ++bar) {
    const Chord c = chords[bar % chord_count];
    const double t0 = bar * 4 * beat;
    // Semitones above the root. A minor chord on 57 gives the arpeggio 57, 60, 64, 69, played
    // twice per bar.
    const int third = c.minor ? 3 : 4;
    for (int k = 0; k < 8; ++k) {
      const double at = t0 + k * beat / 2;
      // Bass on the beats (every half beat when busy).
      if (busy || k % 2 == 0) {
        // The bass sits two octaves below the chord. The step up a fifth (7 semitones) falls on
        // odd half beats, so only busy tunes have it; the others stay on the root.
        Note(b, busy ? Wave::kSaw : Wave::kTriangle, c.root - 24 + (k % 4 == 3 ? 7 : 0), at,
             beat / 2 * 0.9, busy ? 0.18 : 0.3);
      }
      const int tones[4] = {0, third, 7, 12};
      Note(b, Wave::kSine, c.root + tones[k % 4], at, beat / 2, 0.09, 3);
      // Halfway between two arpeggio notes, so the hats fill the gaps.
      Hat(b, at + beat / 4);
    }
    Kick(b, t0);
    Kick(b, t0 + 2 * beat);
    if (busy) {
      Snare(b, t0 + beat);
      Snare(b, t0 + 3 * beat);
    }
  }
  // The melody runs in half beats over the whole tune; 0 is a rest.
  const int steps = bars * 8;
  // Steps are counted over the whole tune, not per bar: the boss loop has 4 * 8 = 32 steps for 16
  // entries and plays its melody twice.
  for (int s = 0; s < steps; ++s) {
    const int n = melody[s % melody_count];
    // The rest still uses up its step, so later notes keep their place.
    if (n == 0) continue;
    Tone t;
    t.wave = lead;
    t.hz = NoteHz(n);
    t.at = s * beat / 2;
    t.length = beat / 2 * 0.95;
    t.gain = 0.22;
    t.decay = 2;
    t.vibrato_hz = 5;
    t.vibrato_semitones = 0.08;
    b.Add(t);
  }
}

// Draws one clip; all times are seconds from its start. Apart from `windfl`, the sounds end within
// the length the table gives, so lengthening one here means checking its row too.
void Render(int id, Buffer& b) {
  switch (id) {
    case 1:  // logo: a bright rising chime
      Arpeggio(b, Wave::kTriangle, {72, 76, 79, 84}, 0, 0.12, 0.8, 0.4);
      Note(b, Wave::kSine, 96, 0.36, 0.8, 0.15, 4);
      break;
    case 2:
      Sweep(b, Wave::kSquare, 1400, 900, 0, 0.05, 0.4, 40);
      break;
    case 3:
      Sweep(b, Wave::kTriangle, 700, 1100, 0, 0.06, 0.5, 30);
      break;
    case 4:  // dash: a whoosh falling away
      Noise(b, 0, 0.28, 0.6, 0.6, 6, 0.03);
      Sweep(b, Wave::kSine, 700, 180, 0, 0.25, 0.4, 8);
      break;
    case 5:
      Arpeggio(b, Wave::kSine, {81, 88}, 0, 0.08, 0.22, 0.5);
      break;
    case 6:  // coin: two quick bright notes
      Note(b, Wave::kSquare, 83, 0, 0.07, 0.35);
      Note(b, Wave::kSquare, 88, 0.07, 0.25, 0.35, 9);
      break;
    case 7: {
      // `Sweep` has no vibrato, so tones that waver as they glide are filled in by hand.
      Tone t;
      t.wave = Wave::kSaw;
      t.hz = 520;
      t.hz_end = 110;
      t.length = 0.55;
      t.gain = 0.5;
      t.vibrato_hz = 14;
      t.vibrato_semitones = 0.6;
      t.release = 0.1;
      b.Add(t);
      break;
    }
    case 8:
      Boom(b, 0, 0.65, 45);
      break;
    case 9:
      Sweep(b, Wave::kTriangle, 300, 950, 0, 0.35, 0.5);
      Note(b, Wave::kSine, 91, 0.2, 0.2, 0.2, 10);
      break;
    case 10:  // game start: a short fanfare
      Arpeggio(b, Wave::kSquare, {67, 72, 76}, 0, 0.1, 0.12, 0.3);
      // The held pair enters at 0.3 s, just where the arpeggio's next step would fall, and ends at
      // 0.8 s with the clip.
      Note(b, Wave::kSquare, 79, 0.3, 0.5, 0.35, 3);
      Note(b, Wave::kTriangle, 67, 0.3, 0.5, 0.3, 3);
      break;
    case 11:
      Arpeggio(b, Wave::kTriangle, {76, 83}, 0, 0.07, 0.13, 0.5);
      break;
    case 12:
      Boom(b, 0, 0.7, 50);
      Arpeggio(b, Wave::kTriangle, {72, 76, 79, 84}, 0.15, 0.1, 0.6, 0.25);
      break;
    case 13:
      Boom(b, 0, 1.6, 35);
      Boom(b, 0.25, 1.2, 30);
      break;
    case 14: {
      Tone t;
      t.wave = Wave::kSaw;
      t.hz = 98;
      t.hz_end = 165;
      t.length = 0.6;
      t.gain = 0.5;
      t.attack = 0.08;
      t.vibrato_hz = 9;
      t.vibrato_semitones = 0.4;
      t.release = 0.12;
      b.Add(t);
      break;
    }
    case 15:
      Sweep(b, Wave::kSquare, 950, 300, 0, 0.14, 0.4, 10);
      break;
    case 16: {
      Tone t;
      t.hz = 600;
      t.hz_end = 1300;
      t.length = 0.32;
      t.gain = 0.5;
      t.attack = 0.03;
      t.vibrato_hz = 18;
      t.vibrato_semitones = 0.7;
      t.release = 0.1;
      b.Add(t);
      break;
    }
    case 17: {  // windfl: a soft wind that loops, swelling twice per loop
      // Eight overlapping bursts start 0.5 s apart. The last runs from 3.5 to 4.7 s, past the 4 s
      // clip, and relies on the wrapping buffer to carry its tail into the start of the loop.
      for (int k = 0; k < 8; ++k) Noise(b, k * 0.5, 1.2, 0.35, 0.97, 0, 0.5);
      Tone t;
      t.wave = Wave::kSine;
      t.hz = 220;
      t.length = 4.0;
      t.gain = 0.05;
      t.vibrato_hz = 0.5;
      t.vibrato_semitones = 2;
      // No fade at either end, since one would be heard as a dip at each repeat. The 4 s hold
      // whole cycles of both the 220 Hz tone and its vibrato.
      t.attack = 0;
      t.release = 0;
      b.Add(t);
      break;
    }
    case 18:
      Arpeggio(b, Wave::kSine, {84, 88, 91, 96, 100}, 0, 0.06, 0.3, 0.35);
      break;
    case 19:
      // All four notes start together as one chord, with 0.4 s to rise and 0.4 s to fall.
      for (int n : {60, 64, 67, 72}) {
        Tone t;
        t.wave = Wave::kTriangle;
        t.hz = NoteHz(n);
        t.length = 1.3;
        t.attack = 0.4;
        t.release = 0.4;
        t.gain = 0.25;
        b.Add(t);
      }
      break;
    case 20:
      Sweep(b, Wave::kTriangle, 250, 650, 0, 0.15, 0.5);
      Sweep(b, Wave::kTriangle, 500, 900, 0.15, 0.2, 0.4, 8);
      break;
    case 21:
      Sweep(b, Wave::kSine, 1100, 220, 0, 0.12, 0.6, 15);
      Noise(b, 0, 0.03, 0.4, 0, 80);
      Note(b, Wave::kSine, 93, 0.1, 0.12, 0.2, 20);
      break;
    case 22:
      Note(b, Wave::kSine, 81, 0, 0.14, 0.6);
      break;
    case 23:
      Sweep(b, Wave::kTriangle, 600, 1800, 0, 0.3, 0.4);
      Note(b, Wave::kSine, 96, 0.25, 0.2, 0.25, 10);
      break;
    case 24:
      Arpeggio(b, Wave::kTriangle, {72, 76, 79, 84, 88}, 0, 0.09, 0.5, 0.35);
      break;
    case 25:
      // The attack takes 0.3 of the 0.35 s, so the noise builds up to the notes that start at 0.3
      // s.
      Noise(b, 0, 0.35, 0.4, 0.7, 0, 0.3);
      Arpeggio(b, Wave::kSine, {79, 84, 91}, 0.3, 0.07, 0.2, 0.35);
      break;
    case 26:
      Note(b, Wave::kSquare, 88, 0, 0.06, 0.3);
      Note(b, Wave::kSine, 95, 0.05, 0.27, 0.4, 10);
      break;
    case 27:
      // Six separate hits: each lasts 0.06 s and the next starts after 0.085 s, which leaves a
      // short gap between them.
      for (int k = 0; k < 6; ++k) Noise(b, k * 0.085, 0.06, 0.5, 0.2, 40);
      break;
    case 28:
      Sweep(b, Wave::kSine, 160, 45, 0, 0.42, 0.8, 8);
      Noise(b, 0, 0.1, 0.4, 0.7, 30);
      break;
    case 29: {
      Tone t;
      t.wave = Wave::kTriangle;
      t.hz = 900;
      t.hz_end = 2600;
      t.length = 0.85;
      t.gain = 0.3;
      t.attack = 0.2;
      t.vibrato_hz = 22;
      t.vibrato_semitones = 0.3;
      t.release = 0.3;
      b.Add(t);
      Noise(b, 0, 0.85, 0.1, 0, 0, 0.4);
      break;
    }
    case 30:
      Note(b, Wave::kSquare, 96, 0, 0.035, 0.3, 60);
      break;
    case game_music: {
      static constexpr Chord kChords[] = {{57, true}, {53, false}, {60, false}, {55, false}};
      static constexpr int kLead[] = {69, 0, 72, 74, 76, 0,  74, 72, 69, 0, 72, 0,  67, 69, 0, 0,
                                      72, 0, 76, 79, 81, 79, 76, 0,  74, 0, 72, 74, 76, 0,  0, 0};
      Tune(b, kGameBpm, kGameBars, kChords, 4, kLead, 32, Wave::kSquare, true);
      break;
    }
    case menu_music: {
      static constexpr Chord kChords[] = {{60, false}, {57, true}, {53, false}, {55, false}};
      static constexpr int kLead[] = {76, 0, 79, 0, 81, 79, 76, 0, 72, 0, 74, 76, 0,  0, 72, 0,
                                      69, 0, 72, 0, 74, 72, 69, 0, 71, 0, 74, 0,  79, 0, 0,  0};
      Tune(b, kMenuBpm, kMenuBars, kChords, 4, kLead, 32, Wave::kTriangle, false);
      break;
    }
    case boss_intro_music: {  // a drone and drums that gather pace
      Note(b, Wave::kSaw, 38, 0, 4.0, 0.25);
      Note(b, Wave::kSaw, 45, 1.0, 3.0, 0.15);
      double at = 0, gap = 0.6;
      // Each gap is 0.85 of the one before, down to 0.12 s: kicks fall at 0, 0.6, 1.11 s and so
      // on. Stopping before 3.8 s lets the last 0.18 s kick finish inside the 4 s clip.
      while (at < 3.8) {
        Kick(b, at);
        at += gap;
        gap = std::max(0.12, gap * 0.85);
      }
      Sweep(b, Wave::kTriangle, 200, 800, 2.5, 1.5, 0.2);
      break;
    }
    case boss_loop_music: {
      static constexpr Chord kChords[] = {{62, true}, {58, false}, {60, false}, {57, false}};
      static constexpr int kLead[] = {74, 74, 0, 77, 0, 76, 74, 0, 70, 0, 72, 74, 0, 69, 0, 0};
      Tune(b, kBossBpm, kBossBars, kChords, 4, kLead, 16, Wave::kSaw, true);
      break;
    }
    default:
      break;
  }
}

// Counts the boss intro as well, because it tests the whole music range; `make_sound_clip` takes
// the intro out again.
bool Loops(int id) {
  return id == windfl || id >= game_music;
}

}  // namespace

std::span<const SoundAsset> sound_assets() {
  return kAssets;
}

eng::Clip make_sound_clip(const SoundAsset& asset, bool with_samples) {
  if (!with_samples) {
    eng::Clip c;
    c.name = asset.name;
    c.sample_rate = kRate;
    // Rounded to whole frames, so a 1.2 s clip has 26460 at 22050 per second.
    c.frames = static_cast<std::size_t>(std::llround(asset.seconds * kRate));
    return c;
  }
  // The intro is heard once before the loop takes over, so it need not wrap.
  Buffer b(kRate, asset.seconds, Loops(asset.id) && asset.id != boss_intro_music);
  Render(asset.id, b);
  return b.Finish(asset.name, asset.id >= game_music ? 0.35 : 0.6);
}

void register_sounds(eng::Audio& audio) {
  // Asked once for the whole table; a backend that needs no samples is spared the synthesis. Clips
  // it already has are skipped before any work is done on them.
  const bool samples = audio.WantsSamples();
  for (const SoundAsset& a : kAssets) {
    if (audio.HasClip(a.id)) continue;
    audio.RegisterClip(a.id, std::make_shared<const eng::Clip>(make_sound_clip(a, samples)));
  }
}
