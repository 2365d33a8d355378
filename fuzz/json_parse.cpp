// JSON reader on arbitrary bytes: never a crash, and whatever it accepts the
// compact writer prints in a form that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::JsonResult r = eng::JsonParse(text);
  if (!r.ok) return 0;
  const std::string once = eng::JsonWrite(r.value);
  eng::JsonResult again = eng::JsonParse(once);
  if (!again.ok || eng::JsonWrite(again.value) != once) std::abort();
  return 0;
}
