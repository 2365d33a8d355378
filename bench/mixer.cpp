// Cost of one audio callback's worth of mixing (1024 frames), by voice count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/sound_bank.h"
#include "engine/mixer.h"

namespace {

// Times mixing a varying number of voices of one music clip, and separately the building of every
// clip in the sound bank. Clip, voices and output buffer are prepared before the loop, so the
// first benchmark times mixing alone.
void BM_MixCallback(benchmark::State& state) {
  eng::Mixer mixer(44100, 32);
  const eng::Clip clip = make_sound_clip(sound_assets()[game_music - 1], true);
  mixer.AddClip(1, std::make_shared<const eng::Clip>(clip));
  for (int i = 0; i < state.range(0); ++i) mixer.Play(1, 0, true);
  std::vector<float> out(1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
  }
  // Items are output frames. At 44100 Hz, 1024 of them last about 23.2 ms, which one call must
  // stay well under.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(8)->Arg(32);

void BM_SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    for (const SoundAsset& a : sound_assets()) {
      eng::Clip c = make_sound_clip(a, true);
      benchmark::DoNotOptimize(c.samples.data());
    }
  }
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace
