// Debug log. Lines keep the game's markers (">>>", "###", "FATAL ERROR: ")
// as given. Each world keeps its recent lines so tests can read them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace eng {

class Log {
 public:
  void Write(std::string_view line);
  // Whether lines also go to standard error (off in tests unless asked for).
  void set_echo(bool echo) { echo_ = echo; }
  void set_prefix(std::string prefix) { prefix_ = std::move(prefix); }
  const std::deque<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  static constexpr std::size_t kKeep = 4096;
  std::deque<std::string> lines_;
  std::string prefix_;
  bool echo_ = false;
};

// How much of a text from outside one log line shows.
inline constexpr std::size_t kLogTextLimit = 4096;

// A text from outside (a saved record, a peer's advert) made fit for a log
// line: control bytes and bytes that are no UTF-8 are shown as \xNN, and the
// text is cut once kLogTextLimit bytes are shown, saying how many were left out.
std::string LogText(std::string_view text, std::size_t limit = kLogTextLimit);

}  // namespace eng
