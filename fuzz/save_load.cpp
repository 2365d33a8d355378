// The save-file reader and the merge of what it reads: the input is taken both
// as the file's line itself and as the JSON inside a well-formed line, and
// whatever loads is merged into a fresh record as at start-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Data_Ctrl.h"
#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/rc4.h"
#include "engine/json.h"
#include "engine/world.h"

namespace {
void LoadAndMerge(std::string_view line, std::string_view key) {
  SaveLoadResult r = kvl_gamedata_read_line(line, key, true);
  if (r.status != SaveLoadStatus::kLoaded) return;
  eng::Value ours = RUQ_GameData(0);
  Data_Ctrl::MergeGameSaves(ours, r.record);
  eng::JsonWrite(ours);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static eng::World world;
  eng::World::Scope scope(world);
  const std::string_view key = "net.quarzel.vim";
  std::string_view input(reinterpret_cast<const char*>(data), size);
  LoadAndMerge(input, key);
  LoadAndMerge(rc4_encode_string(input, key), key);
  world.log().Clear();
  return 0;
}
