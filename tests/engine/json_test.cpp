/*
 * Checks the engine's JSON writer and parser against tables of values and texts. JsonNumber
 * formats a number, JsonWrite turns a whole Value into compact text, and JsonParse turns text back
 * into a result with ok, error and value. Several tests feed the writer's output to the parser, so
 * the two must agree on escapes and number forms. A caller has to look at ok first, since a failed
 * parse leaves the value undefined.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Numbers get at most ten decimals and no exponent, even at 1e22. Sums such as 0.1 + 0.2, which is
// slightly above 0.3 as a double, therefore come out short. NaN and infinity have no JSON form and
// become null.
TEST(JsonNumber, FixedPointWithTrailingZerosRemoved) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {
      {1500, "1500"},
      {-4, "-4"},
      {0, "0"},
      {0.5, "0.5"},
      {0.25, "0.25"},
      {1234.5678, "1234.5678"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333"},
      {2.0 / 3.0, "0.6666666667"},  // rounded at the tenth decimal
      {0.00000000004, "0"},         // below half of the last decimal
      {0.00000000006, "0.0000000001"},
      {-0.5, "-0.5"},
      {1e15, "1000000000000000"},
      {16777216.125, "16777216.125"},
      {1767225600000, "1767225600000"},
      {0.00048828125, "0.0004882812"},  // an exact tie at the tenth decimal goes to even
      {0.1 + 0.2, "0.3"},
      {1e22, "10000000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(eng::JsonNumber(c.in), c.out);
  }
}

// Keys come out in alphabetical order whatever the order of the Set calls, which keeps the text
// stable. kNone is written as the plain number -4, while an undefined value becomes null.
TEST(JsonWrite, CompactFormOfEveryKind) {
  eng::Value rec = eng::Value::NewMap();
  rec.Set("coins", 1500);
  rec.Set("music_on", true);
  rec.Set("sound_on", false);
  rec.Set("lang_idx", eng::kNone);
  rec.Set("none", eng::Value());
  rec.Set("list", eng::Value::NewArray({1, 2.5, "a"}));
  rec.Set("empty", eng::Value::NewMap());
  rec.Set("nested", eng::Value::NewArray({eng::Value::NewArray()}));
  EXPECT_EQ(eng::JsonWrite(rec),
            "{\"coins\":1500,\"empty\":{},\"lang_idx\":-4,\"list\":[1,2.5,\"a\"],\"music_on\":true,"
            "\"nested\":[[]],\"none\":null,\"sound_on\":false}");
  EXPECT_EQ(eng::JsonWrite(eng::Value::NewMap()), "{}");
}

// Quote, backslash, line feed, carriage return and tab are escaped. A raw 0x01 byte passes through
// unescaped, so the parser has to accept it inside a string for the way back to work.
TEST(JsonWrite, EscapesOnlyTheFiveCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"l\nf", "\"l\\nf\""},
      {"c\rr", "\"c\\rr\""},
      {"t\tb", "\"t\\tb\""},
      {"/ \x01 \xC3\xA4", "\"/ \x01 \xC3\xA4\""},  // everything else as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(eng::JsonWrite(eng::Value(c.in)), c.out);
    eng::JsonResult back = eng::JsonParse(c.out);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value.AsText(), c.in);
  }
}

TEST(JsonWrite, ZeroCharacterIsEscaped) {
  // The length is given because the constructor from a plain C string would stop at the zero byte
  // and keep just "a".
  const std::string text("a\0b", 3);
  EXPECT_EQ(eng::JsonWrite(eng::Value(text)), "\"a\\u0000b\"");
  eng::JsonResult back = eng::JsonParse(eng::JsonWrite(eng::Value(text)));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.value.AsText(), text);
}

TEST(JsonWrite, SelfHoldingArrayEndsInNull) {
  eng::Value a = eng::Value::NewArray();
  // Pushing the array into itself makes a cycle, so the writer must stop by itself and put null
  // where it gives up. The test leaves open how deep that is.
  a.Push(a);
  std::string out = eng::JsonWrite(a);
  EXPECT_NE(out.find("null"), std::string::npos);
  a.AsArray()->clear();  // break the cycle so the array is freed
}

TEST(JsonParse, ReadsEveryKind) {
  eng::JsonResult r = eng::JsonParse(
      " {\"n\": -12.5e1, \"t\": true, \"f\": false, \"z\": null, \"s\": \"x\\u00e4\\ud83d\\ude00\","
      " \"a\": [1, [2], {}], \"dup\": 1, \"dup\": 2}\n");
  ASSERT_TRUE(r.ok) << r.error;
  const eng::Value& v = r.value;
  // -12.5e1 is -12.5 times 10.
  EXPECT_EQ(v.Get("n").AsNumber(), -125);
  EXPECT_TRUE(v.Get("t").IsBool());
  EXPECT_TRUE(v.Get("t").AsBool());
  // The fallback passed is true, so getting false proves that the stored value was read.
  EXPECT_FALSE(v.Get("f").AsBool(true));
  // A null member is present but undefined, so Has is needed to tell it from a missing key.
  EXPECT_TRUE(v.Has("z"));
  EXPECT_TRUE(v.Get("z").IsUndefined());
  // The escape pair d83d and de00 is a surrogate pair and must join into one four-byte UTF-8
  // character.
  EXPECT_EQ(v.Get("s").AsText(), "x\xC3\xA4\xF0\x9F\x98\x80");
  EXPECT_EQ(v.Get("a").Size(), 3u);
  EXPECT_EQ(v.Get("a").At(1).At(0).AsNumber(), 2);
  // The later of two equal keys wins.
  EXPECT_EQ(v.Get("dup").AsNumber(), 2);
}

TEST(JsonParse, RoundTripsWhatItWrites) {
  // These are already in the writer's own form, compact and with sorted keys, so the output can be
  // compared byte for byte.
  const char* texts[] = {
      "{\"a\":[1,-4,0.5,\"q\\\"\\n\"],\"b\":{\"c\":null},\"d\":true}",
      "[]",
      "\"\"",
      "0",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    eng::JsonResult r = eng::JsonParse(t);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(eng::JsonWrite(r.value), t);
  }
}

TEST(JsonParse, FailuresAreReportedNotThrown) {
  // Nesting of exactly kJsonMaxDepth arrays is the deepest that parses, and one more pair of
  // brackets must fail.
  const std::string deep_ok =
      std::string(eng::kJsonMaxDepth, '[') + std::string(eng::kJsonMaxDepth, ']');
  const std::string too_deep = "[" + deep_ok + "]";
  const std::string cases[] = {
      "",           "   ",
      "{",          "{\"a\"}",
      "{\"a\":1,}", "[1,]",
      "[1 2]",      "{a:1}",
      "\"open",     "\"bad\\q\"",
      "\"\\u12\"",  "tru",
      "nul",        "01x",
      "-",          "1.",
      "1e",         "1e999",
      "{} {}",      std::string("\0", 1),
      too_deep,     std::string(100000, '['),
  };
  for (const std::string& c : cases) {
    // Shortened so that the text of 100000 brackets does not flood the trace.
    SCOPED_TRACE(c.substr(0, 20));
    eng::JsonResult r = eng::JsonParse(c);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.value.IsUndefined());
  }
  EXPECT_TRUE(eng::JsonParse(deep_ok).ok);
  // Too small a number quietly becomes 0, whereas the too large 1e999 is an error. The fallback of
  // -1 shows that 0 was really parsed.
  EXPECT_EQ(eng::JsonParse("1e-999").value.AsNumber(-1), 0);
  // A UTF-8 byte order mark at the start is skipped.
  EXPECT_TRUE(eng::JsonParse("\xEF\xBB\xBF{}").ok);
}

}  // namespace
