#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::Write(std::string_view line) {
  if (echo_)
    std::fprintf(stderr, "%s%.*s\n", prefix_.c_str(), static_cast<int>(line.size()), line.data());
  if (lines_.size() == kKeep) lines_.pop_front();
  lines_.emplace_back(line);
}

bool Log::Contains(std::string_view fragment) const {
  for (const auto& l : lines_) {
    if (l.find(fragment) != std::string::npos) return true;
  }
  return false;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;  // no overlong forms
    if (lead == 0xED) hi = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return n;
}

}  // namespace

std::string LogText(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(std::min(text.size(), limit) + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    std::size_t n = c >= 0x80 ? Utf8Length(text.substr(i)) : 1;
    std::string_view shown = text.substr(i, n);
    if (n == 0 || c < 0x20 || c == 0x7F) {
      n = 1;
      shown = {escaped, 4};
    }
    // Nothing is shown in part: an escape or a character fits whole or not at all.
    if (out.size() + shown.size() > limit) break;
    out += shown;
    i += n;
  }
  if (i < text.size()) {
    out += "... (" + std::to_string(text.size() - i) + " more bytes left out)";
  }
  return out;
}

}  // namespace eng
