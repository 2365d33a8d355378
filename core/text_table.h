// Text tables: one flat JSON object of key -> text per file. The files ship
// with the game but are read as untrusted input: a damaged or missing file
// gives no table, never a crash.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace ruq {

// Larger files are not text tables; refusing them keeps a damaged disk from
// filling memory.
inline constexpr std::size_t kMaxTextTableBytes = 4u << 20;

// Parses a JSON object into a map Value; nullopt when the text is not one.
std::optional<eng::Value> ParseTextTable(std::string_view json);

// Reads the file line by line, joins the lines without their line breaks and
// parses the result. nullopt (with a reason) when the file cannot be read or parsed.
std::optional<eng::Value> LoadTextTable(const std::filesystem::path& file, std::string* error);

}  // namespace ruq
