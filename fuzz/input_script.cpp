// Input files are written by hand: any bytes must parse or name a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::InputScriptError error;
  if (auto script = eng::ParseInputScript(text, 750, 414, &error)) {
    std::uint64_t last = 0;
    for (const eng::ScriptedInputEvent& e : *script) {
      if (e.frame < last) __builtin_trap();
      last = e.frame;
    }
  } else if (error.line < 1) {
    __builtin_trap();
  }
  return 0;
}
