// Widgets ask for their text at every layout: a lookup must stay cheap, and a
// language change re-reads both tables.
#include <benchmark/benchmark.h>

#include "core/l10n.h"
#include "engine/world.h"

namespace {

void BM_LookupCachedText(benchmark::State& state) {
  eng::World world;
  eng::World::Scope scope(world);
  l10n_set_curr_lang_idx(0);
  for (auto _ : state) benchmark::DoNotOptimize(l10n_get_string(0, "coop_title_server_lost"));
}
BENCHMARK(BM_LookupCachedText);

void BM_ChangeLanguageAndLookUp(benchmark::State& state) {
  eng::World world;
  eng::World::Scope scope(world);
  int lang = 0;
  for (auto _ : state) {
    l10n_set_curr_lang_idx(lang);
    benchmark::DoNotOptimize(l10n_get_string(0, "music"));
    benchmark::DoNotOptimize(l10n_get_string(1, "s_p01"));
    lang = (lang + 1) % kLangCount;
  }
}
BENCHMARK(BM_ChangeLanguageAndLookUp);

}  // namespace
