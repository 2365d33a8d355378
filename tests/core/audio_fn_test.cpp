/*
 * Drives the sound functions against a silent device on a manual clock and checks what plays, at
 * what gain and pitch, and what the sound, music and mute switches stop. SoundRig builds a world
 * with that device, makes it current and runs audio_init; the free functions take no world, so
 * they act on the current one. In the rig, time moves through Run, which is how tests put two
 * plays in the same frame or half a second apart. One test swaps in a device that mixes as soon as
 * a voice starts.
 */
#include "core/audio_fn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/headless/headless_audio.h"
#include "engine/mixer_audio.h"
#include "engine/world.h"

namespace {

// A device with silent audio on a manual clock, loaded a while ago.
struct SoundRig {
  // Both pointers only watch: the world owns the clock and the audio. Member order matters, as the
  // scope needs a built world and must end before it.
  eng::ManualClock* clock;
  eng::HeadlessAudio* audio;
  eng::World world;
  eng::World::Scope scope;

  static eng::WorldOptions Options(eng::ManualClock*& clock) {
    auto c = std::make_unique<eng::ManualClock>();
    clock = c.get();
    eng::WorldOptions o;
    o.clock = std::move(c);
    return o;
  }
  SoundRig() : world(Options(clock)), scope(world) {
    auto a = std::make_unique<eng::HeadlessAudio>();
    audio = a.get();
    world.set_audio(std::move(a));
    // Comes after set_audio so that it sets up this device.
    audio_init();
    Run(2000);
  }
  // Frames of 1/60 s (the last one shorter) until `ms` have passed.
  void Run(double ms) {
    // Run(20) makes a frame of 16.67 ms and one of 3.33 ms; Run(0) makes none, which leaves the
    // next play in the same frame.
    while (ms > 0) {
      const double step = std::min(ms, 1000.0 / 60.0);
      world.RunFrame(step / 1000.0);
      ms -= step;
    }
  }
  int music() { return world.Get<AudioState>().music_id; }
};

TEST(Sfx, EveryEffectPlaysItsClipForItsLength) {
  for (int id = SFX_LOGO; id <= SFX_LOTTERY_TICK; ++id) {
    SCOPED_TRACE(id);
    SoundRig r;
    const SfxEntry* e = sfx_entry(id);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(try_play_sfx(id));
    EXPECT_TRUE(r.audio->IsClipPlaying(e->clip));
    // 50 ms past the clip's end, by when everything but the looping effect must be silent.
    r.Run(r.audio->ClipLength(e->clip) * 1000 + 50);
    EXPECT_EQ(r.audio->IsClipPlaying(e->clip), id == SFX_OUTRO_LOOP);
  }
  SoundRig r;
  EXPECT_EQ(sfx_entry(SFX_OUTRO_LOOP)->clip, r.audio->FindClip("windfl"));
  EXPECT_DOUBLE_EQ(sfx_entry(SFX_OUTRO_LOOP)->gain, 0.1);
  EXPECT_DOUBLE_EQ(sfx_entry(SFX_CLICK)->priority, 10);
  EXPECT_DOUBLE_EQ(sfx_entry(SFX_SCROLL)->gain, 0.8);
}

TEST(Sfx, UnknownIdsSoundOffAndMutePlayNothing) {
  struct Case {
    const char* name;
    int id;
    bool sound_on;
    bool mute;
  };
  const Case cases[] = {
      {"id 0", 0, true, false},         {"id 31", 31, true, false},
      {"negative", -4, true, false},    {"sound off", SFX_CLICK, false, false},
      {"muted", SFX_CLICK, true, true}, {"coin, sound off", SFX_COIN, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundRig r;
    toggle_sound(c.sound_on);
    audio_set_mute(c.mute);
    EXPECT_FALSE(try_play_sfx(c.id));
    for (int clip = 0; clip <= boss_loop_music; ++clip) EXPECT_FALSE(r.audio->IsClipPlaying(clip));
  }
}

TEST(Sfx, GainOfTheNewVoiceIsSetAtOnce) {
  SoundRig r;
  ASSERT_TRUE(try_play_sfx(SFX_COIN));
  // The coin clip has one voice now; find it through the clip.
  bool found = false;
  for (int v = eng::kFirstVoice; v < eng::kFirstVoice + 10; ++v) {
    // The coin's clip number equals its effect id, which is why the two can be compared.
    if (r.audio->VoiceClip(v) == SFX_COIN) {
      EXPECT_DOUBLE_EQ(r.audio->Gain(v), 0.8);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(Sfx, OneVoiceOfAnEffectPerFrame) {
  struct Play {
    int frames_before;  // frames run before this play
    int id;
  };
  struct Case {
    const char* name;
    std::vector<Play> plays;
    std::vector<std::pair<int, int>> voices;  // effect id, voices of its clip
  };
  const Case cases[] = {
      {"two knock-outs at once",
       {{0, SFX_PLAYER_DOWN}, {0, SFX_PLAYER_DOWN}},
       {{SFX_PLAYER_DOWN, 1}}},
      {"both halves of a gust",
       {{0, SFX_HAZARD_ACTIVE}, {0, SFX_HAZARD_ACTIVE}, {0, SFX_HAZARD_ACTIVE}},
       {{SFX_HAZARD_ACTIVE, 1}}},
      {"a frame apart", {{0, SFX_PLAYER_DOWN}, {1, SFX_PLAYER_DOWN}}, {{SFX_PLAYER_DOWN, 2}}},
      {"two effects in one frame",
       {{0, SFX_DASH}, {0, SFX_COLLECT}, {0, SFX_DASH}},
       {{SFX_DASH, 1}, {SFX_COLLECT, 1}}},
      {"two coins in one frame", {{0, SFX_COIN}, {0, SFX_COIN}}, {{SFX_COIN, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundRig r;
    // Started and stopped on the device itself, so try_play_sfx has no record of it. Its id marks
    // where the case begins: the voices counted below are the 19 ids after it.
    const eng::VoiceId before = r.audio->Play(SFX_CLICK, 0, false);  // voices start after it
    r.audio->Stop(before);
    for (const Play& p : c.plays) {
      r.Run(p.frames_before * 1000.0 / 60);
      EXPECT_TRUE(try_play_sfx(p.id)) << "the effect sounds either way";
    }
    for (const auto& [id, want] : c.voices) {
      int n = 0;
      for (eng::VoiceId v = before + 1; v < before + 20; ++v) n += r.audio->VoiceClip(v) == id;
      EXPECT_EQ(n, want) << "effect " << id;
    }
  }
  // Two coins together are one coin sound: the pitch steps once.
  SoundRig r;
  r.Run(900);
  try_play_sfx(SFX_COIN);
  r.Run(100);
  try_play_sfx(SFX_COIN);
  try_play_sfx(SFX_COIN);
  // The first coin plays at 1 and the next, 100 ms later, at 1.1. If the third, in the same frame,
  // counted as well, the pitch would be 1.21.
  EXPECT_NEAR(r.audio->ClipPitch(SFX_COIN), 1.1, 1e-9);
  // A voice stopped in its frame does not stand in for a new play.
  r.Run(100);
  try_play_sfx(SFX_DASH);
  r.audio->StopClip(SFX_DASH);
  try_play_sfx(SFX_DASH);
  EXPECT_TRUE(r.audio->IsClipPlaying(SFX_DASH));
}

// Audio whose device thread mixes a block the instant a voice starts: what a
// real device may do between two calls of the game thread.
class EagerDeviceAudio final : public eng::MixerAudio {
 public:
  EagerDeviceAudio() { set_clock_driven(false); }
  bool WantsSamples() const override { return true; }
  // The gain must come with the call. If it were set by a second call after Play, the block mixed
  // here would already hold the voice at another level.
  eng::VoiceId Play(eng::ClipId id, double priority, bool loop, double gain) override {
    const eng::VoiceId v = MixerAudio::Play(id, priority, loop, gain);
    float block[2048] = {};
    MixLocked(block, std::size(block));
    for (float s : block) first_peak = std::max(first_peak, std::abs(s));
    return v;
  }
  float first_peak = 0;
};

TEST(Sfx, ANewVoiceIsNeverHeardAboveItsGain) {
  struct Case {
    int id;
    double gain;
  };
  const Case cases[] = {{SFX_OUTRO_LOOP, 0.1}, {SFX_COIN, 0.8}, {SFX_CLICK, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    eng::World world;
    eng::World::Scope scope(world);
    auto owned = std::make_unique<EagerDeviceAudio>();
    EagerDeviceAudio* audio = owned.get();
    world.set_audio(std::move(owned));
    audio_init();
    ASSERT_TRUE(try_play_sfx(c.id));
    // The loudest sample of the clip's opening (the block covers fewer clip
    // frames than this, at the coin's raised pitch too).
    const eng::Clip clip =
        make_sound_clip(sound_assets()[static_cast<std::size_t>(c.id - 1)], true);
    float opening = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(1200, clip.samples.size()); ++i)
      opening = std::max(opening, std::abs(clip.samples[i]));
    // A silent block would meet the limit below without showing anything. With an opening peak of
    // 0.5 and a gain of 0.1, that limit is 0.05.
    EXPECT_GT(audio->first_peak, 0);
    EXPECT_LE(audio->first_peak, opening * c.gain + 1e-5);
  }
}

TEST(Sfx, CoinsInQuickSuccessionClimbInPitch) {
  struct Step {
    double gap_ms;  // wall-clock time since the previous coin
    double pitch;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Each coin within half a second of the one before multiplies the pitch by 1.1, up to 1.8: after
  // 1.771561 the next would be 1.9487. The gap counts from the previous coin, not the first, so
  // the long run goes on though it lasts 800 ms.
  const Case cases[] = {
      {"three coins 0.2 s apart, then a pause",
       {{900, 1}, {200, 1.1}, {200, 1.21}, {600, 1}, {100, 1.1}}},
      {"exactly half a second is not a run", {{900, 1}, {499, 1.1}, {500, 1}}},
      {"a long fast run stops at 1.8",
       {{900, 1},
        {100, 1.1},
        {100, 1.21},
        {100, 1.331},
        {100, 1.4641},
        {100, 1.61051},
        {100, 1.771561},
        {100, 1.8},
        {100, 1.8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundRig r;
    for (const Step& s : c.steps) {
      r.Run(s.gap_ms);
      ASSERT_TRUE(try_play_sfx(SFX_COIN));
      EXPECT_NEAR(r.audio->ClipPitch(SFX_COIN), s.pitch, 1e-9) << "after " << s.gap_ms;
    }
  }
}

TEST(Sfx, CoinPitchDoesNotClimbWhileSoundIsOff) {
  SoundRig r;
  ASSERT_TRUE(try_play_sfx(SFX_COIN));
  toggle_sound(false);
  r.Run(100);
  // A refused coin leaves the run alone. The next one comes 200 ms after the first and so gets
  // 1.1; had this one counted, it would get 1.21.
  EXPECT_FALSE(try_play_sfx(SFX_COIN));
  toggle_sound(true);
  r.Run(100);
  ASSERT_TRUE(try_play_sfx(SFX_COIN));
  EXPECT_NEAR(r.audio->ClipPitch(SFX_COIN), 1.1, 1e-9);
}

TEST(Music, AnotherTrackReplacesTheMusicAndTheSameOneIsNotRestarted) {
  SoundRig r;
  ASSERT_TRUE(try_play_music(menu_music));
  const int menu_voice = r.music();
  EXPECT_TRUE(r.audio->IsVoicePlaying(menu_voice));
  r.Run(500);
  EXPECT_TRUE(try_play_music(menu_music));
  // The same voice id shows that the track went on playing; a restart would have made a new voice.
  EXPECT_EQ(r.music(), menu_voice);

  ASSERT_TRUE(try_play_music(game_music));
  EXPECT_FALSE(r.audio->IsClipPlaying(menu_music));
  EXPECT_TRUE(r.audio->IsClipPlaying(game_music));
  EXPECT_NE(r.music(), menu_voice);
  EXPECT_DOUBLE_EQ(r.audio->Gain(r.music()), 1);
  // Music loops: it is still the music long after its length.
  r.Run(r.audio->ClipLength(game_music) * 1000 * 1.5);
  EXPECT_TRUE(r.audio->IsVoicePlaying(r.music()));
  EXPECT_TRUE(is_same_audio(r.music(), game_music));
  EXPECT_FALSE(is_same_audio(r.music(), menu_music));
  EXPECT_TRUE(is_same_audio(menu_music, menu_music));
  EXPECT_FALSE(is_same_audio(menu_music, game_music));
}

TEST(Music, MusicOffForgetsTheVoiceAndOnRestartsTheMenuMusic) {
  SoundRig r;
  ASSERT_TRUE(try_play_music(game_music));
  toggle_music();  // off
  EXPECT_FALSE(is_music_on());
  EXPECT_FALSE(r.audio->IsClipPlaying(game_music));
  EXPECT_FALSE(try_play_music(game_music));
  // The refused track is not kept for later, so switching music on again brings the menu music and
  // not the game music.
  EXPECT_EQ(r.music(), eng::kNoVoice);
  toggle_music();  // on again
  EXPECT_TRUE(is_music_on());
  EXPECT_TRUE(r.audio->IsClipPlaying(menu_music));
  EXPECT_TRUE(is_same_audio(r.music(), menu_music));
}

TEST(Music, ARememberedTrackThatWasStoppedStartsAgain) {
  SoundRig r;
  ASSERT_TRUE(try_play_music(menu_music));
  const int first = r.music();
  toggle_music(false);
  audio_set_settings(true, true);  // back on without playing, as a loaded record does
  // Had toggle_music switched the music on, it would have started this track itself and hidden
  // whether try_play_music can.
  EXPECT_TRUE(try_play_music(menu_music));
  EXPECT_NE(r.music(), first);
  EXPECT_TRUE(r.audio->IsVoicePlaying(r.music()));
}

TEST(Music, MuteStartsNothingAndKeepsTheCurrentMusic) {
  SoundRig r;
  ASSERT_TRUE(try_play_music(menu_music));
  const int voice = r.music();
  // Mute differs from switching music off: it blocks new sounds but lets the current voice play on
  // and keeps its id.
  audio_set_mute(true);
  EXPECT_FALSE(try_play_music(game_music));
  EXPECT_FALSE(try_play_sfx(SFX_CLICK));
  EXPECT_TRUE(r.audio->IsVoicePlaying(voice));
  EXPECT_EQ(r.music(), voice);
  EXPECT_FALSE(r.audio->IsClipPlaying(game_music));
  audio_set_mute(false);
  EXPECT_TRUE(try_play_music(game_music));
}

TEST(Settings, TogglesStopWhatTheyShould) {
  struct Case {
    const char* name;
    bool sound_off_first;
    bool music_off_first;
    bool toggle_music_off;  // else toggle sound off
    bool menu_music_left;
    bool effect_left;
    bool boss_music_left;
  };
  const Case cases[] = {
      // Music off with effects on stops the music, whichever track plays.
      {"music off", false, false, true, false, true, false},
      {"music off after sound off", true, false, true, false, false, false},
      // Effects off never cuts what plays while music is on.
      {"sound off", false, false, false, true, true, true},
      {"sound off after music off", false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundRig r;
    ASSERT_TRUE(try_play_sfx(SFX_OUTRO_LOOP));
    ASSERT_TRUE(try_play_music(boss_loop_music));
    // Played on the device itself, since try_play_music would replace the boss music. It stands
    // for a track that is playing but is not the one in music_id.
    r.world.audio().Play(menu_music, 0.7, true);
    // With both switches off nothing is left, in either order. Sound off first stops nothing while
    // music is on, and music off first spares the effect; the second switch then clears the rest.
    if (c.sound_off_first) toggle_sound(false);
    if (c.music_off_first) toggle_music(false);
    if (c.toggle_music_off) {
      toggle_music(false);
    } else {
      toggle_sound(false);
    }
    EXPECT_EQ(r.audio->IsClipPlaying(menu_music), c.menu_music_left);
    EXPECT_EQ(r.audio->IsClipPlaying(windfl), c.effect_left);
    EXPECT_EQ(r.audio->IsClipPlaying(boss_loop_music), c.boss_music_left);
  }
}

TEST(Settings, ExplicitValuesAndDefaults) {
  SoundRig r;
  EXPECT_TRUE(is_music_on());
  EXPECT_TRUE(is_sound_on());
  toggle_sound(false);
  // An explicit value sets the switch and does not flip it, so doing it twice leaves sound off;
  // the call without a value flips.
  toggle_sound(false);
  EXPECT_FALSE(is_sound_on());
  toggle_sound();
  EXPECT_TRUE(is_sound_on());
  toggle_music(true);  // already on: plays the menu music
  EXPECT_TRUE(r.audio->IsClipPlaying(menu_music));
}

TEST(Music, FadingTheMusicVoiceOnTheClock) {
  SoundRig r;
  ASSERT_TRUE(try_play_music(boss_intro_music));
  r.world.audio().SetGain(r.music(), 0, 1000);
  r.Run(500);
  // Half of the 1000 ms fade. One frame moves the gain by about 0.017, so 0.03 allows for nearly
  // two frames.
  EXPECT_NEAR(r.audio->Gain(r.music()), 0.5, 0.03);
  r.Run(600);
  EXPECT_DOUBLE_EQ(r.audio->Gain(r.music()), 0);
  // At 4 s the clip outlasts the 1.1 s run here, so the voice has not reached its end when its
  // gain is read.
  EXPECT_NEAR(r.audio->ClipLength(boss_intro_music), 4.0, 1e-3);
}

}  // namespace
