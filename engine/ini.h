// Settings files in the usual INI form: "[section]" lines, "key=value" lines,
// ';' or '#' comments. Reading is forgiving (a line that does not parse is
// skipped, a file too large reads as empty); a section is written whole and
// the file replaced atomically, like the save.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files.h"

namespace eng {

class IniFile {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // The text of a file, read at most `max_bytes` of it; a missing, unreadable
  // or larger file reads as no sections at all.
  static IniFile Load(const std::filesystem::path& path, std::size_t max_bytes = 64 * 1024);
  static IniFile Parse(std::string_view text);

  // The last value of the key in the section (names compare exactly).
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // The value as a finite number, else `def` (missing, not a number, inf or nan).
  double ReadReal(std::string_view section, std::string_view key, double def) const;

  // Replaces the whole section (made at the end when it is new).
  void SetSection(std::string_view section, Entries entries);
  // Every section in order, each key once.
  std::string Text() const;

 private:
  struct Section {
    std::string name;
    Entries entries;
  };
  std::vector<Section> sections_;
};

// A number as the shortest text that reads back as the same number.
std::string IniNumber(double v);

// Replaces one section of the file at `path`, keeping the rest of what it
// holds, through WriteFileAtomic.
WriteResult IniWriteSection(FileOps& ops, const std::filesystem::path& path,
                            std::string_view section, IniFile::Entries entries);

}  // namespace eng
