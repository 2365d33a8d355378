/*
 * Reads a text table from disk in steps that each can refuse: size, opening, reading, then
 * parsing. A refusal gives no table and, if the caller passed `error`, a reason.
 */
#include "core/text_table.h"

#include <fstream>

#include "engine/json.h"

namespace ruq {

std::optional<eng::Value> ParseTextTable(std::string_view json) {
  eng::JsonResult parsed = eng::JsonParse(json);
  if (!parsed.ok || !parsed.value.IsMap()) return std::nullopt;
  return std::move(parsed.value);
}

std::optional<eng::Value> LoadTextTable(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  // Checked before opening, so an oversized file is never read.
  if (size > kMaxTextTableBytes) {
    if (error) *error = "too large: " + file.string();
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::string joined;
  std::string line;
  while (std::getline(in, line)) {
    // Counts what is really read, since the size reported earlier may no longer hold.
    if (joined.size() + line.size() > kMaxTextTableBytes) {
      if (error) *error = "too large: " + file.string();
      return std::nullopt;
    }
    joined += line;
  }
  auto table = ParseTextTable(joined);
  if (!table && error) *error = "not a text table: " + file.string();
  return table;
}

}  // namespace ruq
