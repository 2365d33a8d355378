// Cost of a save (JSON, cipher, base64, crash-safe write) and of a load (read,
// decode, parse) of a full game record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/rc4.h"
#include "engine/json.h"
#include "engine/world.h"

namespace {

// Times the encoding, saving and loading of one large game record, each benchmark in a fixture of
// its own. The members depend on their order: the directory comes first because the world's
// options use it, and the scope needs the world. The constructor runs inside that scope and fills
// the record from the defaults plus 68 unlocked characters. The destructor removes the directory
// while the world still exists, and the error code keeps a failed removal from throwing.
struct BenchWorld {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ruq-bench-save-" + std::to_string(::getpid()));
  eng::World world{Options(dir)};
  eng::World::Scope scope{world};
  eng::Value record;

  static eng::WorldOptions Options(const std::filesystem::path& p) {
    eng::WorldOptions o;
    o.data_dir = p;
    return o;
  }
  BenchWorld() {
    record = kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "net.quarzel.vim");
    record.Set("time_played", 123456789.125);
    eng::Value all = eng::Value::NewArray();
    for (int i = 1; i <= 68; ++i) all.Push(i);
    record.Set("char_unlocked", all);
  }
  ~BenchWorld() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_EncodeRecord(benchmark::State& state) {
  BenchWorld b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rc4_encode_string(eng::JsonWrite(b.record), "net.quarzel.vim"));
  }
}
BENCHMARK(BM_EncodeRecord);

void BM_SaveRecord(benchmark::State& state) {
  BenchWorld b;
  for (auto _ : state) benchmark::DoNotOptimize(kvl_gamedata_save(b.record));
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadRecord(benchmark::State& state) {
  BenchWorld b;
  // One save before timing gives each load a record to read.
  kvl_gamedata_save(b.record);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kvl_gamedata_load());
    // Clearing inside the loop keeps log entries from piling up over the iterations.
    b.world.log().Clear();
  }
}
BENCHMARK(BM_LoadRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
