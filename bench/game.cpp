// A whole game alone: three minutes of game time at 60 frames per second on
// a manual clock, played by a script that steers to hammers, clocks, coins
// and the boss key (see tests/support/solo_game.h). Reports game time over
// wall time (target: 600 times real time, 180 s in 0.3 s), the mean and
// worst frame cost, the peak number of instances and the waves reached.
#include <benchmark/benchmark.h>

#include "tests/support/solo_game.h"

namespace {

void BM_SoloGame(benchmark::State& state) {
  SoloGame::Report last;
  double game_ms = 0, wall_ms = 0, worst = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<SoloGame>();
    state.ResumeTiming();
    last = g->Play(180000);
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
    game_ms += last.game_ms;
    wall_ms += last.wall_ms;
    frames += last.frames;
    worst = std::max(worst, last.worst_frame_us);
  }
  state.counters["game_over_wall"] = wall_ms > 0 ? game_ms / wall_ms : 0;
  state.counters["target_game_over_wall"] = 600;
  state.counters["mean_frame_us"] = frames > 0 ? wall_ms * 1000 / frames : 0;
  state.counters["worst_frame_us"] = worst;
  state.counters["peak_instances"] = last.peak_instances;
  state.counters["waves"] = last.waves;
  state.counters["boss_wave"] = last.boss_wave ? 1 : 0;
}
BENCHMARK(BM_SoloGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
