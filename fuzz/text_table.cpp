// Text tables and json_get_value texts are untrusted: any bytes must parse or
// fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto table = ruq::ParseTextTable(text)) {
    if (auto map = table->AsMap()) {
      for (const auto& [key, value] : *map) (void)value.ToString();
    }
  }
  return 0;
}
