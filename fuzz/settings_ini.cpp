// Arbitrary settings files: read the dash button's keys as the button does,
// then write its section back over the same text and read that again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::IniFile ini = eng::IniFile::Parse(text);
  const double x = ini.ReadReal("ui", "action_offx", 0);
  const double y = ini.ReadReal("ui", "action_offy", 0);
  ini.SetSection("ui", {{"action_offx", eng::IniNumber(x)}, {"action_offy", eng::IniNumber(y)}});
  const eng::IniFile back = eng::IniFile::Parse(ini.Text());
  if (back.ReadReal("ui", "action_offx", 0) != x || back.ReadReal("ui", "action_offy", 0) != y) {
    __builtin_trap();
  }
  return 0;
}
