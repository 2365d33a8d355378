/*
 * Turns INI text into an ordered list of sections and entries, and back again. Parse fills the
 * list, Read and ReadReal look values up in it, SetSection swaps one section's entries and Text
 * writes the result. IniWriteSection chains these into a read, replace and write of one file.
 * Comments and skipped lines are not stored, so Text does not write them.
 */
#include "engine/ini.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {

// Returns a view into the caller's text, which must outlive it. Dropping '\r' lets files with CRLF
// line ends parse.
std::string_view Trim(std::string_view s) {
  const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path, std::size_t max_bytes) {
  std::string text;
  if (!ReadTextFile(path, text, max_bytes)) return {};
  return Parse(text);
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // The last line needs its own case: npos + 1 wraps to 0, which would start the same text again
    // without end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A lone "[" stops here as well, so size() - 2 below cannot wrap.
      if (line.back() != ']') continue;
      const std::string name(Trim(line.substr(1, line.size() - 2)));
      current = nullptr;
      for (Section& s : ini.sections_) {
        // A repeated header reopens the earlier section, so names stay unique in the list.
        if (s.name == name) current = &s;
      }
      // Growing the vector can move its sections, so the pointer is taken afresh from
      // emplace_back.
      if (!current) current = &ini.sections_.emplace_back(Section{name, {}});
      continue;
    }
    // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
    const std::size_t eq = line.find('=');
    // Keys before any section, and lines without a key, belong nowhere.
    if (!current || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    // One pair of quotes comes off after trimming, so blanks inside them survive. The size check
    // keeps a lone quote as a value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    current->entries.emplace_back(std::string(key), std::string(value));
  }
  return ini;
}

// Scans on past a match, because Parse stores repeated keys and the last one counts.
std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  std::optional<std::string> found;
  for (const Section& s : sections_) {
    if (s.name != section) continue;
    for (const auto& [k, v] : s.entries) {
      if (k == key) found = v;
    }
  }
  return found;
}

double IniFile::ReadReal(std::string_view section, std::string_view key, double def) const {
  const std::optional<std::string> text = Read(section, key);
  if (!text) return def;
  std::string_view s = *text;
  // from_chars accepts a leading minus but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text, so "12px" and an empty value give `def`. from_chars
  // also parses "inf" and "nan", hence the finite check.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return def;
  return v;
}

// Old entries are not merged: a key absent from `entries` is gone afterwards.
void IniFile::SetSection(std::string_view section, Entries entries) {
  for (Section& s : sections_) {
    if (s.name == section) {
      s.entries = std::move(entries);
      return;
    }
  }
  sections_.push_back({std::string(section), std::move(entries)});
}

std::string IniFile::Text() const {
  std::string out;
  for (const Section& s : sections_) {
    if (!out.empty()) out += '\n';
    out += '[' + s.name + "]\n";
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
      // A key read twice counts by its last line; that one is kept.
      bool later = false;
      // Entries a=1, b=2, a=3 come out as b=2, a=3.
      for (std::size_t j = i + 1; j < s.entries.size(); ++j) {
        later = later || s.entries[j].first == s.entries[i].first;
      }
      if (!later) out += s.entries[i].first + '=' + s.entries[i].second + '\n';
    }
  }
  return out;
}

std::string IniNumber(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // -0 too
  // The shortest form of a double takes at most 24 characters. to_chars adds no terminator, so the
  // string is built from the range.
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

WriteResult IniWriteSection(FileOps& ops, const std::filesystem::path& path,
                            std::string_view section, IniFile::Entries entries) {
  // Reads the file afresh, so the other sections come from its present contents.
  IniFile ini = IniFile::Load(path);
  ini.SetSection(section, std::move(entries));
  return WriteFileAtomic(ops, path, ini.Text());
}

}  // namespace eng
