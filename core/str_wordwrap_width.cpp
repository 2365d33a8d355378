/*
 * Breaks a text into lines by measuring it with the current world's graphics, so the font must be
 * set before the call. The text is first split into whole characters, then a cursor lengthens the
 * current line one character at a time; when the line gets too wide, its head moves to the output
 * with a separator and the rest is measured afresh.
 */
#include "core/str_wordwrap_width.h"

#include <vector>

#include "engine/world.h"

namespace {

// UTF-8 text as a list of characters, each its own byte string.
std::vector<std::string_view> Chars(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 1;
    // A character cut off at the end of the text is taken byte by byte, so no piece reaches past
    // it.
    if (i + len > s.size()) len = 1;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string Join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < chars.size(); ++i) s += chars[i];
  return s;
}

}  // namespace

std::string str_wordwrap_width(std::string_view text, double width, std::string_view separator,
                               bool split_words) {
  eng::Graphics& g = eng::World::Current().graphics();
  std::vector<std::string_view> rest = Chars(text);
  std::string out;
  std::size_t p = 1;      // cursor, counted from 1
  std::size_t blank = 0;  // position of the last blank seen; 0 = none
  while (rest.size() >= p) {
    if (g.TextWidth(Join(rest, 0, p)) > width) {
      bool cut = false;
      // With room for five equal characters, "ab cd ef" overflows at the sixth; the last blank was
      // the third, so "ab " goes out and "cd ef" remains.
      if (blank > 0) {
        out += Join(rest, 0, blank);
        out += separator;
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(blank));
        cut = true;
      } else if (split_words) {
        out += Join(rest, 0, p - 1);
        out += separator;
        rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(p - 1));
        cut = true;
      }
      if (cut) {
        p = 1;
        blank = 0;
      }
    }
    if (p <= rest.size() && rest[p - 1] == " ") blank = p;
    // Runs after a cut too, so the next measurement covers two characters. A split then removes at
    // least one, which keeps the loop moving even when a single character is too wide.
    ++p;
  }
  out += Join(rest, 0, rest.size());
  return out;
}

std::string str_wordwrap_width(std::string_view text, double width, double separator,
                               bool split_words) {
  return str_wordwrap_width(text, width, "#", split_words);
}
