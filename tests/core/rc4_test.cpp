/*
 * Checks the game's stream cipher against a separate implementation of RC4 written here. That
 * reference is first held against a known vector, and then both run over the same text with keys
 * adjusted for the difference in their schedules. Further tests cover the range arguments of the
 * in-place call and the string functions, which wrap the cipher in Base64.
 */
#include "core/rc4.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// The published cipher, to check ours against: our schedule under key K is the
// published one under K' = K[0], K[0], K[1], ..., K[L-2].
std::vector<std::uint8_t> PublishedRc4(const std::string& key, const std::string& data) {
  std::array<std::uint8_t, 256> s;
  for (int k = 0; k < 256; ++k) s[k] = static_cast<std::uint8_t>(k);
  unsigned j = 0;
  for (unsigned i = 0; i < 256; ++i) {
    // The cast keeps key bytes above 127 from going negative where char is signed. The key must
    // not be empty, as its size is the divisor.
    j = (j + s[i] + static_cast<std::uint8_t>(key[i % key.size()])) & 255;
    std::swap(s[i], s[j]);
  }
  std::vector<std::uint8_t> out;
  unsigned i = 0;
  // The output phase starts from zero again, while the permutation carries over from the schedule.
  j = 0;
  for (char c : data) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    out.push_back(static_cast<std::uint8_t>(c) ^ s[(s[i] + s[j]) & 255]);
  }
  return out;
}

TEST(Rc4, ReferenceMatchesThePublishedVector) {
  // The vector is a temporary that lives to the end of the full expression, so the pointer from
  // data() stays valid during the encoding. Base64 makes a mismatch readable.
  EXPECT_EQ(eng::Base64Encode(PublishedRc4("Key", "Plaintext").data(), 9),
            eng::Base64Encode("\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3"));
}

TEST(Rc4, ScheduleSkipsTheLastKeyByte) {
  const std::string keys[] = {"net.quarzel.vim", "net.quarzel.lok", "Key", "abcdefgh"};
  const std::string text = "Attack at dawn, with a text longer than the key.";
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    // "Key" becomes "KKe": the first byte is doubled and the last one falls out.
    std::string shifted = key.substr(0, 1) + key.substr(0, key.size() - 1);
    eng::Buffer b = eng::Buffer::FromBytes(text.data(), text.size());
    rc4(b, key, 0, b.size());
    EXPECT_EQ(b.bytes(), PublishedRc4(shifted, text));
  }
}

TEST(Rc4, OffsetAndLengthAreClamped) {
  eng::Buffer b = eng::Buffer::FromBytes("abcdef", 6);
  rc4(b, "k", 2, 100);
  EXPECT_EQ(b.PeekU8(0), 'a');
  EXPECT_EQ(b.PeekU8(1), 'b');
  // A second pass with the same key undoes the first. Getting "abcdef" back shows that a length of
  // 100 was cut to the 4 bytes from offset 2, with the key stream starting at that offset.
  rc4(b, "k", 2, 4);
  EXPECT_EQ(std::string(b.bytes().begin(), b.bytes().end()), "abcdef");
  rc4(b, "k", 6, 1);  // past the end: nothing
  rc4(b, "", 0, 6);   // no key: nothing
  EXPECT_EQ(std::string(b.bytes().begin(), b.bytes().end()), "abcdef");
}

TEST(Rc4, StringsRoundTripAndKnownLines) {
  struct Case {
    const char* key;
    const char* text;
    const char* line;  // made by an independent implementation of the cipher
  };
  const Case cases[] = {
      {"net.quarzel.vim", "{\"coins\":1500,\"lang_idx\":-4,\"music_on\":true}",
       "LmSjexbGsSkdtLwSwH/2y15/L2OE/PKt20dbHEEKLakxEBpP6JDgGcouHZ4="},
      {"net.quarzel.lok", "{}", "qWY="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rc4_encode_string(c.text, c.key), c.line);
    EXPECT_EQ(rc4_decode_string(c.line, c.key), c.text);
    // Only the last character changed: the same line.
    std::string other = c.key;
    // Both keys end in another letter, so this is a real change, yet the schedule never reads that
    // byte.
    other.back() = 'x';
    EXPECT_EQ(rc4_encode_string(c.text, other), c.line);
  }
  EXPECT_EQ(rc4_encode_string("", "net.quarzel.vim"), "");
  EXPECT_EQ(rc4_decode_string("", "net.quarzel.vim"), "");
  // Input that does not decode as Base64 gives an empty text.
  EXPECT_EQ(rc4_decode_string("not base64!", "net.quarzel.vim"), "");
  EXPECT_NE(rc4_decode_string(rc4_encode_string("hello", "net.quarzel.vim"), "net.quarzel.lok"),
            "hello");
}

}  // namespace
