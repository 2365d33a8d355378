/*
 * Checks LogText, which turns any bytes into readable log text: valid UTF-8 stays, control and
 * broken bytes become \xNN, and long input is cut with a note.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Broken sequences are escaped byte by byte, so a cut three-byte character gives two escapes.
// Overlong forms, surrogates and values past U+10FFFF count as broken too.
TEST(LogText, ShowsControlAndBrokenBytesEscapedAndKeepsUtf8) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "{\"coins\":1500}", "{\"coins\":1500}"},
      {"controls", std::string("a\0b\n\t\x7f", 6), "a\\x00b\\x0A\\x09\\x7F"},
      {"cyrillic and cjk", "Жук 虫", "Жук 虫"},
      {"four-byte character", "\xF0\x9F\x90\x9E", "\xF0\x9F\x90\x9E"},
      {"lone bytes", "\xFF\x80z", "\\xFF\\x80z"},
      {"cut sequence", "\xE8\x99", "\\xE8\\x99"},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past the last character", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eng::LogText(c.in), c.out);
  }
}

TEST(LogText, CutsAtTheLimitAndSaysHowMuchWasLeftOut) {
  struct Case {
    const char* what;
    std::string in;
    std::size_t limit;
    std::string out;
  };
  // The limit counts output bytes, the note counts input bytes. An escape needs four, so after
  // "abc" it does not fit into 5 and is dropped whole together with the z.
  const Case cases[] = {
      {"fits", "abcd", 4, "abcd"},
      {"cut", "abcdef", 4, "abcd... (2 more bytes left out)"},
      {"no escape in part", "abc\x01z", 5, "abc... (2 more bytes left out)"},
      {"no character in part", "abcЖ", 4, "abc... (2 more bytes left out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(eng::LogText(c.in, c.limit), c.out);
  }
  // 11 << 20 is 11534336 bytes. Leaving out 11533312 means 1024 are shown, as 4096 characters of
  // escapes. The extra 40 is room for the note.
  const std::string big(11u << 20, '\x01');
  const std::string shown = eng::LogText(big);
  EXPECT_LE(shown.size(), eng::kLogTextLimit + 40);
  EXPECT_NE(shown.find("... (11533312 more bytes left out)"), std::string::npos);
}

}  // namespace
