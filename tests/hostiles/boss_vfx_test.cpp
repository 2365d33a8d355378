// What a boss leaves where it dies, on the device's own clock, and the boss
// music.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/audio_fn.h"
#include "core/sound_bank.h"
#include "engine/backend/headless/headless_audio.h"
#include "field.h"
#include "hostiles/oBoss_VFX.h"
#include "widgets/oPartEmitter.h"

namespace {

// Adds a headless audio backend to the field so that tests can ask what is playing. The raw
// pointer is taken before ownership moves to the world, and it is good only while the world keeps
// that backend. audio_init runs once the backend is in place.
struct EndEffects : Field {
  EndEffects() {
    auto a = std::make_unique<eng::HeadlessAudio>();
    audio = a.get();
    g.world.set_audio(std::move(a));
    audio_init();
  }
  double Now() { return g.world.clock().LocalMs(); }
  // Frames of `ms` for `total` ms.
  void Run(double total, double ms = 1) {
    // Runs whole frames until total is reached, so a total that is no multiple of ms overshoots by
    // part of a frame.
    for (double t = 0; t < total; t += ms) g.world.RunFrame(ms / 1000);
  }
  int Music() { return g.world.Get<AudioState>().music_id; }
  eng::HeadlessAudio* audio = nullptr;
};

TEST_F(EndEffects, TheDefeatBlinksEverFasterThenBurstsAndGoes) {
  const double t0 = Now();
  auto* fx = g.world.Create<oCloud_XL_VFX_1>(450, 200, 0);
  const eng::InstanceId id = fx->id();
  std::vector<double> steps;
  double alpha = fx->image_alpha;
  double gone = -1, burst = -1;
  // Keeps the emitter's settings from the frame it first appears in, so that the checks at the end
  // do not depend on it still existing.
  oPartEmitter seen;
  while (Now() - t0 < 4100) {
    // Frames of 1 ms let the step times below be checked to within 1 ms. The effect is looked up
    // by id after each one, because it destroys itself during the loop.
    g.world.RunFrame(0.001);
    auto* f = g.world.Find<oCloud_XL_VFX_1>(id);
    if (burst < 0 && g.world.Count(oPartEmitter::StaticType()) > 0) {
      burst = Now() - t0;
      const oPartEmitter* pe = g.world.First<oPartEmitter>();
      seen._pe_w = pe->_pe_w;
      seen._pe_h = pe->_pe_h;
      seen._part_total = pe->_part_total;
      seen.frame_interval = pe->frame_interval;
      seen.frame_max = pe->frame_max;
      seen._pts = pe->_pts;
    }
    if (!f) {
      if (gone < 0) gone = Now() - t0;
      continue;
    }
    if (f->image_alpha != alpha) {
      alpha = f->image_alpha;
      steps.push_back(Now() - t0);
    }
  }
  // Five steps 150 ms apart once the first second is over, then 130, 120 ...
  // 50 and once 40, then 50 for good.
  std::vector<double> want = {1150, 1300, 1450, 1600, 1750};
  // From 1750 the shrinking gaps give 1880, 2000, 2110, 2210, 2300, 2380, 2450, 2510, 2560 and
  // 2600; after that a step is due every 50 ms up to 4000.
  for (double gap : {130, 120, 110, 100, 90, 80, 70, 60, 50, 40}) want.push_back(want.back() + gap);
  while (want.back() + 50 <= 4000) want.push_back(want.back() + 50);
  ASSERT_GE(steps.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(steps[k], want[k], 1) << k;
  EXPECT_NEAR(burst, 2001, 1);
  EXPECT_NEAR(gone, 4001, 1);
  // Five bursts over the whole field.
  EXPECT_EQ(seen._pe_w, 900);
  EXPECT_EQ(seen._pe_h, 520);
  EXPECT_EQ(seen._part_total, 5);
  EXPECT_EQ(seen.frame_interval, 20);
  EXPECT_EQ(seen.frame_max, 80);
  EXPECT_EQ(seen._pts, std::vector<int>{PT_CLOUD_BOSS_DEFEAT});
}

// Coarse frames take at most one step each, and never more steps than fine
// ones would: the blink is never faster than its 50 ms.
TEST_F(EndEffects, NoBlinkStepIsFasterThanAFrame) {
  // Counts the changes of alpha for a given frame length. It stops at 3900, shortly before the
  // effect would end by itself at about 4000.
  auto steps = [&](double frame) {
    auto* fx = g.world.Create<oCloud_XL_VFX_1>(450, 200, 0);
    const eng::InstanceId id = fx->id();
    double alpha = fx->image_alpha;
    int n = 0;
    const double t0 = Now();
    while (Now() - t0 < 3900) {
      g.world.RunFrame(frame / 1000);
      auto* f = g.world.Find<oCloud_XL_VFX_1>(id);
      if (!f) break;
      if (f->image_alpha != alpha) {
        alpha = f->image_alpha;
        ++n;
      }
    }
    g.world.Destroy(id);
    return n;
  };
  const int fine = steps(1);
  for (double frame : {16.0, 33.0, 70.0}) {
    SCOPED_TRACE(frame);
    const int n = steps(frame);
    EXPECT_LE(n, fine);
    // No step comes in the first second, which leaves 2900 of the 3900 ms. At one step per frame,
    // 70 ms frames allow 41, and one more for a frame that overlaps the end.
    EXPECT_LE(n, static_cast<int>(2900 / frame) + 1);
  }
}

TEST_F(EndEffects, TheDefeatFadesTheMusicAndEndsTheBossMusic) {
  struct Case {
    const char* name;
    bool music_on;
    double beaten_after;  // ms of boss music before the defeat
  };
  const double intro = audio->ClipLength(boss_intro_music) * 1000;
  // Makes sure that a defeat after 500 ms really falls within the intro.
  ASSERT_GT(intro, 1500);
  const Case cases[] = {
      {"during the intro", true, 500},
      {"in the loop", true, intro + 200},
      {"with music off", false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toggle_music(c.music_on);
    audio->StopAll();
    g.world.Create<oBossMusicPlay>();
    Run(c.beaten_after, 10);
    // Taken before the defeat, since the fade has to be checked on the voice that was playing at
    // that moment.
    const int voice = Music();
    g.world.Create<oWind_XL_VFX_1>(450, 200, 0);
    // Checked before another frame runs, so creating the effect must itself end the boss music
    // object.
    EXPECT_EQ(g.world.Count(oBossMusicPlay::StaticType()), 0);
    Run(1100, 10);
    if (c.music_on) {
      EXPECT_EQ(audio->Gain(voice), 0);
    } else {
      EXPECT_EQ(voice, eng::kNoVoice);
    }
    // The loop never starts after a defeat in the intro.
    Run(intro, 50);
    // By now another full intro length has passed, enough for a leftover switch to show. Only
    // defeats within the intro are checked, as in the other case the loop had already started.
    EXPECT_FALSE(c.beaten_after < intro && audio->IsClipPlaying(boss_loop_music));
    for (auto* e : g.world.All<oCloud_XL_VFX_1>()) g.world.Destroy(e);
  }
  toggle_music(true);
}

TEST_F(EndEffects, BossMusicSwitchesToTheLoopAfterTheIntroEvenWhenSilent) {
  const double intro = audio->ClipLength(boss_intro_music) * 1000;
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    toggle_music(on);
    audio->StopAll();
    auto* m = g.world.Create<oBossMusicPlay>();
    const eng::InstanceId id = m->id();
    EXPECT_EQ(audio->IsClipPlaying(boss_intro_music), on);
    // Stopping 20 ms before the intro's end and then running 40 ms brackets the switch. With music
    // off no clip plays, yet the object has to go at the same moment, so its timing cannot hang on
    // the clip.
    Run(intro - 20, 10);
    EXPECT_TRUE(g.world.Exists(id));
    EXPECT_FALSE(audio->IsClipPlaying(boss_loop_music));
    Run(40, 10);
    EXPECT_FALSE(g.world.Exists(id));
    EXPECT_EQ(audio->IsClipPlaying(boss_loop_music), on);
  }
  toggle_music(true);
}

TEST_F(EndEffects, TheFailureFadesOnItsBackCurveWithEyesUpsideDown) {
  struct Case {
    const eng::TypeInfo* kind;
    double eye_yscale;
    int eye_sprite;
  };
  const Case cases[] = {
      {&oCloud_XL_VFX_2::StaticType(), -1, 484},
      {&oWind_XL_VFX_2::StaticType(), -1, 484},
      {&oFireBall_XL_VFX_2::StaticType(), 1, 142},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    // First below has to find this effect's emitter and not one left by the case before.
    for (auto* e : g.world.All<oPartEmitter>()) g.world.Destroy(e);
    const double t0 = Now();
    auto* fx = static_cast<BossEndVFX*>(g.world.Create(*c.kind, 450, 200, 0));
    const eng::InstanceId id = fx->id();
    g.world.RunFrame(0.001);
    // The blast and a small burst at once.
    oPartEmitter* pe = g.world.First<oPartEmitter>();
    ASSERT_NE(pe, nullptr);
    EXPECT_EQ(pe->_pe_w, 200);
    EXPECT_EQ(pe->_part_total, 3);
    EXPECT_EQ(pe->frame_max, 40);
    double above = 0, below = 1;
    double gone = -1;
    int eyes = 0;
    while (Now() - t0 < 1600) {
      // Cleared before each frame, so that the pieces checked are those of this frame alone.
      graphics->pieces.clear();
      g.world.RunFrame(0.01);
      auto* f = g.world.Find<BossEndVFX>(id);
      if (!f) {
        if (gone < 0) gone = Now() - t0;
        continue;
      }
      above = std::max(above, f->image_alpha);
      below = std::min(below, f->image_alpha);
      for (const DrawnPiece& p : graphics->pieces) {
        // The effect's own alpha leaves the range from 0 to 1 on the curve, but what is drawn has
        // to stay inside it.
        EXPECT_GE(p.alpha, 0);
        EXPECT_LE(p.alpha, 1);
        // Only pieces drawn in white count as eyes here; the same sprite in another blend is
        // passed over.
        if (p.sprite == Name(c.eye_sprite) && p.blend == eng::kWhite) {
          EXPECT_EQ(p.yscale, c.eye_yscale);
          ++eyes;
        }
      }
    }
    // The in-out back curve runs past both ends.
    EXPECT_GT(above, 1);
    EXPECT_LT(below, 0);
    EXPECT_NEAR(gone, 1510, 10);
    // Without this the scale check above would pass even if no eye had been drawn.
    EXPECT_GT(eyes, 0);
  }
}

}  // namespace
