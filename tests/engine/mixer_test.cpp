/*
 * Checks the mixer that turns playing voices into samples, and the headless audio that keeps time
 * without samples. A clip is added under a number, Play gives a voice id for it, and each Mix call
 * writes the sum of the voices and moves them on by that many frames. The mixers here run at 1000
 * frames a second, so a millisecond is one frame. Gain belongs to a voice, but pitch belongs to a
 * clip.
 */
#include "engine/mixer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/backend/headless/headless_audio.h"
#include "engine/world.h"

namespace {

// A clip whose sample i is values[i].
std::shared_ptr<const eng::Clip> MakeClip(std::vector<float> values, int rate = 1000) {
  auto c = std::make_shared<eng::Clip>();
  // The name comes from the sample count, so a clip of 100 samples is "c100". Two clips of equal
  // length would share a name.
  c->name = "c" + std::to_string(values.size());
  c->sample_rate = rate;
  // Must come before the next line, which moves the values away.
  c->frames = values.size();
  c->samples = std::move(values);
  return c;
}

// Sample i is i / 10, so an output value tells directly which place in the clip was read.
std::vector<float> Ramp(int n) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(i) / 10.0f);
  return v;
}

std::vector<float> Mix(eng::Mixer& m, std::size_t frames) {
  // Filled with 7, a value no mix can give, so that a frame the mixer forgets to write is noticed.
  std::vector<float> out(frames, 7.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, GainLoopAndPitchShapeTheSamples) {
  // Each output frame moves the clip position by pitch * clip rate / 1000. At pitch 0.5 or rate
  // 500 the step is half a sample, and .05 is interpolated between 0 and .1. Looping at pitch 2
  // over 5 samples visits 0, 2, 4, then 6 - 5 = 1, 3 and 0.
  struct Case {
    const char* name;
    double gain;
    double pitch;
    bool loop;
    int clip_rate;
    std::vector<float> expected;  // first frames of output
    bool playing_after;
  };
  // Ramp of 5 samples: 0, .1, .2, .3, .4 (output rate 1000).
  const Case cases[] = {
      {"plain", 1, 1, false, 1000, {0, .1f, .2f, .3f, .4f, 0, 0}, false},
      {"gain", 0.5, 1, false, 1000, {0, .05f, .1f, .15f, .2f, 0}, false},
      {"loop", 1, 1, true, 1000, {0, .1f, .2f, .3f, .4f, 0, .1f, .2f}, true},
      {"pitch up", 1, 2, false, 1000, {0, .2f, .4f, 0}, false},
      {"pitch down interpolates", 1, 0.5, false, 1000, {0, .05f, .1f, .15f, .2f}, true},
      {"slow clip rate", 1, 1, false, 500, {0, .05f, .1f, .15f}, true},
      {"looping pitch wraps", 1, 2, true, 1000, {0, .2f, .4f, .1f, .3f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Mixer m(1000, 8);
    m.AddClip(1, MakeClip(Ramp(5), c.clip_rate));
    m.SetClipPitch(1, c.pitch);
    const eng::VoiceId v = m.Play(1, 0, c.loop);
    ASSERT_NE(v, eng::kNoVoice);
    // A fade time of 0 sets the gain at once, before the first frame is mixed.
    m.SetGain(v, c.gain, 0);
    const std::vector<float> out = Mix(m, c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5) << i;
    // Depends on how many frames were asked for: five frames at half speed use up 2.5 of the 5
    // samples, so that voice is still playing.
    EXPECT_EQ(m.IsVoicePlaying(v), c.playing_after);
  }
}

TEST(Mixer, AVoiceStartsAtTheGainItIsPlayedWith) {
  struct Case {
    double gain;
    float first_sample;  // of a clip of constant 0.5
    double gain_after;
  };
  const Case cases[] = {
      {0.1, 0.05f, 0.1},
      {1, 0.5f, 1},
      {0, 0, 0},
      {-2, 0, 0},                                           // no negative gain
      {std::numeric_limits<double>::quiet_NaN(), 0.5f, 1},  // nonsense: full gain
      {std::numeric_limits<double>::infinity(), 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    eng::Mixer m(1000, 8);
    m.AddClip(1, MakeClip(std::vector<float>(4, 0.5f)));
    const eng::VoiceId v = m.Play(1, 0, false, c.gain);
    // Read before any mixing, so the gain must be in force from Play itself and not faded in. Then
    // 0.1 * 0.5 gives the first sample of 0.05.
    EXPECT_DOUBLE_EQ(m.Gain(v), c.gain_after);
    EXPECT_NEAR(Mix(m, 1)[0], c.first_sample, 1e-6);
  }
}

TEST(Mixer, VoicesAddUpAndTheSumIsClipped) {
  eng::Mixer m(1000, 8);
  m.AddClip(1, MakeClip(std::vector<float>(4, 0.6f)));
  m.Play(1, 0, false);
  std::vector<float> one = Mix(m, 1);
  EXPECT_NEAR(one[0], 0.6f, 1e-6);
  // Joins one frame later than the first voice. That is harmless here because the clip is
  // constant.
  m.Play(1, 0, false);
  std::vector<float> two = Mix(m, 1);
  EXPECT_NEAR(two[0], 1.0f, 1e-6);  // 0.6 + 0.6 clipped
}

TEST(Mixer, FadeMovesGainLinearlyAndStops) {
  eng::Mixer m(1000, 8);
  m.AddClip(1, MakeClip(std::vector<float>(1000, 1.0f)));
  const eng::VoiceId v = m.Play(1, 0, true);
  // Frame i is heard at gain 1 - i / 10: full at frame 0, 0.5 at frame 5, and 0 from frame 10 on.
  m.SetGain(v, 0, 10);  // 10 ms = 10 frames
  const std::vector<float> out = Mix(m, 12);
  EXPECT_NEAR(out[0], 1.0f, 1e-6);
  EXPECT_NEAR(out[5], 0.5f, 1e-6);
  EXPECT_NEAR(out[10], 0.0f, 1e-6);
  EXPECT_NEAR(out[11], 0.0f, 1e-6);
  EXPECT_TRUE(m.IsVoicePlaying(v));  // silent, not ended
  EXPECT_DOUBLE_EQ(m.Gain(v), 0);
}

TEST(Mixer, SilentAdvanceKeepsTheSameTime) {
  // Moving on unheard must leave voices where mixing would have left them.
  eng::Mixer heard(1000, 8), unheard(1000, 8);
  for (eng::Mixer* m : {&heard, &unheard}) {
    m->AddClip(1, MakeClip(Ramp(7)));
    m->AddClip(2, MakeClip(Ramp(30)));
    // A step of 1.5 over 7 samples leaves the looping voice between two samples: after 23 frames
    // it is at 34.5 - 28 = 6.5. Both the wrap and the fraction must therefore survive the silent
    // advance.
    m->SetClipPitch(1, 1.5);
    m->Play(1, 0, true);
    m->Play(2, 0, false);
  }
  Mix(heard, 23);
  // With no buffer the mixer writes nothing but still moves the voices on.
  unheard.Mix(nullptr, 23);
  const std::vector<float> a = Mix(heard, 10);
  const std::vector<float> b = Mix(unheard, 10);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << i;
  EXPECT_TRUE(unheard.IsClipPlaying(1));
  EXPECT_FALSE(unheard.IsClipPlaying(2));  // 30 frames, 33 gone
}

TEST(Mixer, MutedOutputIsSilentButVoicesRunOn) {
  eng::Mixer m(1000, 8);
  m.AddClip(1, MakeClip(std::vector<float>(5, 0.5f)));
  m.SetMuted(true);
  const eng::VoiceId v = m.Play(1, 0, false);
  const std::vector<float> out = Mix(m, 3);
  for (float s : out) EXPECT_EQ(s, 0.0f);
  // Three frames and two more use up the five samples, so the voice ends on time although nothing
  // was heard.
  Mix(m, 2);
  EXPECT_FALSE(m.IsVoicePlaying(v));
}

// Two places are available. The first high voice takes the older of the two voices at priority 0,
// and the second takes the remaining one. With both places then at 10, a voice of priority 5 is
// refused and the count stays at the limit.
TEST(Mixer, LowestPriorityGivesWayWhenVoicesRunOut) {
  eng::Mixer m(1000, 2);
  m.AddClip(1, MakeClip(std::vector<float>(100, 0.1f)));
  const eng::VoiceId low_old = m.Play(1, 0, false);
  const eng::VoiceId low_new = m.Play(1, 0, false);
  const eng::VoiceId high = m.Play(1, 10, false);
  ASSERT_NE(high, eng::kNoVoice);
  EXPECT_FALSE(m.IsVoicePlaying(low_old));
  EXPECT_TRUE(m.IsVoicePlaying(low_new));
  const eng::VoiceId high2 = m.Play(1, 10, false);
  EXPECT_NE(high2, eng::kNoVoice);  // equal priority may take the place
  EXPECT_EQ(m.Play(1, 5, false), eng::kNoVoice);
  EXPECT_EQ(m.voice_count(), 2u);
}

TEST(Mixer, StopsAndLookups) {
  eng::Mixer m(1000, 8);
  m.AddClip(1, MakeClip(std::vector<float>(100, 0.1f)));
  m.AddClip(2, MakeClip(std::vector<float>(250, 0.1f)));
  EXPECT_EQ(m.FindClip("c100"), 1);
  EXPECT_EQ(m.FindClip("none"), -1);
  // 250 frames at 1000 a second. An unknown clip has length 0 and cannot be played.
  EXPECT_DOUBLE_EQ(m.ClipLength(2), 0.25);
  EXPECT_DOUBLE_EQ(m.ClipLength(9), 0);
  EXPECT_EQ(m.Play(9, 0, false), eng::kNoVoice);

  const eng::VoiceId a = m.Play(1, 0, false);
  const eng::VoiceId b = m.Play(1, 0, false);
  const eng::VoiceId c = m.Play(2, 0, false);
  EXPECT_TRUE(eng::IsVoiceId(a));
  EXPECT_NE(a, b);
  EXPECT_EQ(m.VoiceClip(c), 2);
  // Stop ends a single voice, so the clip still counts as playing through b. StopClip then ends
  // the clip's remaining voices, and a voice that has ended no longer names a clip.
  m.Stop(a);
  EXPECT_FALSE(m.IsVoicePlaying(a));
  EXPECT_TRUE(m.IsClipPlaying(1));
  m.StopClip(1);
  EXPECT_FALSE(m.IsClipPlaying(1));
  EXPECT_EQ(m.VoiceClip(b), -1);
  m.StopAll();
  EXPECT_EQ(m.voice_count(), 0u);
  // A voice number is never given again.
  EXPECT_GT(m.Play(1, 0, false), c);
}

// A pitch of zero or less is ignored and the earlier 1.5 stays in force. A clip that had no pitch
// set reads as 1.
TEST(Mixer, PitchPersistsPerClipAndRefusesNonsense) {
  eng::Mixer m(1000, 8);
  m.AddClip(1, MakeClip(Ramp(5)));
  m.SetClipPitch(1, 1.5);
  m.SetClipPitch(1, 0);
  m.SetClipPitch(1, -2);
  EXPECT_DOUBLE_EQ(m.ClipPitch(1), 1.5);
  EXPECT_DOUBLE_EQ(m.ClipPitch(7), 1);
}

TEST(HeadlessAudio, VoicesEndByTheirLengthOnTheWorldClock) {
  eng::World world;
  auto owned = std::make_unique<eng::HeadlessAudio>();
  eng::HeadlessAudio* audio = owned.get();
  world.set_audio(std::move(owned));
  EXPECT_FALSE(audio->WantsSamples());
  auto clip = std::make_shared<eng::Clip>();
  clip->frames = 22050;  // one second, no samples
  audio->RegisterClip(1, clip);
  // Moves the clock off zero first, so the voices must be timed from their start and not from the
  // start of the world.
  world.RunFrame(0.1);
  const eng::VoiceId once = audio->Play(1, 0, false);
  const eng::VoiceId looped = audio->Play(1, 0, true);
  // Nine steps make 0.9 s, short of the clip's one second. The step of 0.15 then reaches 1.05 s,
  // well past the end, so rounding in the sums cannot decide the result.
  for (int i = 0; i < 9; ++i) world.RunFrame(0.1);
  EXPECT_TRUE(audio->IsVoicePlaying(once));
  world.RunFrame(0.15);
  EXPECT_FALSE(audio->IsVoicePlaying(once));
  EXPECT_TRUE(audio->IsVoicePlaying(looped));
}

}  // namespace
