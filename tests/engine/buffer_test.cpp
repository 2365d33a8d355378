/*
 * Checks the byte layout, cursor and overrun flag of eng::Buffer, then Base64 in both directions.
 * Reads and writes share one cursor, so a test seeks back before it reads what it wrote.
 */
#include "engine/buffer.h"

#include <gtest/gtest.h>

namespace {

TEST(Buffer, LittleEndianRoundTrip) {
  eng::Buffer b;
  b.WriteU8(0xAB);
  b.WriteU16(0x1234);
  b.WriteU32(0xDEADBEEF);
  b.WriteF32(1.5f);
  b.WriteString("hi");
  // The string takes three bytes, its two characters and a closing NUL.
  EXPECT_EQ(b.size(), 1u + 2 + 4 + 4 + 3);
  EXPECT_EQ(b.PeekU8(1), 0x34);
  EXPECT_EQ(b.PeekU8(3), 0xEF);
  b.Seek(0);
  EXPECT_EQ(b.ReadU8(), 0xAB);
  EXPECT_EQ(b.ReadU16(), 0x1234);
  EXPECT_EQ(b.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(b.ReadF32(), 1.5f);
  EXPECT_EQ(b.ReadString(), "hi");
  EXPECT_FALSE(b.overrun());
}

TEST(Buffer, ReadsPastTheEndReportInsteadOfReading) {
  eng::Buffer b;
  b.WriteU8(7);
  b.WriteU8(8);
  b.Seek(1);
  // Only one of the four bytes is left: the read gives 0, raises the flag and leaves the cursor at
  // the end.
  EXPECT_EQ(b.ReadU32(), 0u);
  EXPECT_TRUE(b.overrun());
  EXPECT_EQ(b.tell(), 2u);
  // Cleared so that the check after the string read sees a flag raised by that read.
  b.ClearOverrun();
  b.Seek(0);
  EXPECT_EQ(b.ReadString(), std::string("\x07\x08"));  // no NUL before the end
  EXPECT_TRUE(b.overrun());
}

TEST(Buffer, FixedBufferDropsWritesPastTheEnd) {
  eng::Buffer b(3, eng::Buffer::Kind::kFixed);
  b.WriteU16(1);
  // Needs bytes 2 and 3 of a three-byte buffer, so it is refused and the cursor stays at 2.
  b.WriteU16(2);
  EXPECT_TRUE(b.overrun());
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.tell(), 2u);
}

TEST(Buffer, CopyAndZero) {
  eng::Buffer src;
  src.WriteString("abcdef");
  eng::Buffer dst;
  dst.WriteU8(1);
  // The source holds seven bytes with its NUL; from offset 2 five remain.
  dst.CopyFrom(src, 2, 100);  // clipped to the source
  EXPECT_EQ(dst.size(), 1u + 5);
  EXPECT_EQ(dst.PeekU8(1), 'c');
  dst.ZeroFrom(2);
  EXPECT_EQ(dst.PeekU8(1), 'c');
  EXPECT_EQ(dst.PeekU8(2), 0);
}

TEST(Base64, KnownVectorsAndRejects) {
  struct Case {
    const char* plain;
    const char* coded;
  };
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(eng::Base64Encode(c.plain), c.coded);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(eng::Base64Decode(c.coded, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), c.plain);
  }
  std::vector<std::uint8_t> out;
  // In turn: a length that is no multiple of four, too much padding, a character outside the
  // alphabet, data after the padding, and padding between data.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Z=g="}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(eng::Base64Decode(bad, out));
  }
}

}  // namespace
