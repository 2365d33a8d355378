/*
 * Feeds JSON texts to ruq::ParseTextTable and checks which ones give a table and what a lookup by
 * key then returns.
 */
#include "core/text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextTable, ParsesObjects) {
  struct Case {
    const char* json;
    const char* key;
    const char* text;  // ToString of the value
  };
  // A repeated key keeps its later value, so the row with "a" twice expects y. Numbers come back
  // in plain form: -1.5e2 reads as -150. The surrogate pair d83d de00 has to join into one
  // character.
  const Case cases[] = {
      {R"({"a":"x"})", "a", "x"},
      {R"( { "a" : "x" , "b" : "y" } )", "b", "y"},
      {R"({"a":"line\nbreak"})", "a", "line\nbreak"},
      {R"({"a":"q\"b\\s\/"})", "a", "q\"b\\s/"},
      {R"({"a":"\u00e9\u4e2d"})", "a", "é中"},
      {R"({"a":"\ud83d\ude00"})", "a", "😀"},
      {R"({"a":"{0}/{1}"})", "a", "{0}/{1}"},
      {R"({"a":"x","a":"y"})", "a", "y"},
      {R"({"n":-1.5e2})", "n", "-150"},
      {R"({"t":true})", "t", "true"},
      {R"({"k\u0041":"v"})", "kA", "v"},
      {"{\"a\":\"\xe4\xb8\xad\"}", "a", "中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto table = ruq::ParseTextTable(c.json);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Get(c.key).ToString(), c.text);
  }
  // An object without members is a table of size 0, not a refusal.
  auto empty = ruq::ParseTextTable("{}");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->Size(), 0u);
}

TEST(TextTable, RefusesWhatIsNotAnObject) {
  const char* cases[] = {
      "",
      "   ",
      "[]",
      "\"a\"",
      "{",
      "{\"a\"",
      "{\"a\":",
      "{\"a\":\"x\"",
      "{\"a\":\"x\",}",
      "{\"a\" \"x\"}",
      "{a:\"x\"}",
      "{\"a\":\"x\"}}",
      "{\"a\":\"\\x\"}",
      "{\"a\":\"\\u12\"}",
      "{\"a\":-}",
      "{\"a\":1.}",
      "{\"a\":1e}",
      "{\"a\":tru}",
      "{\"a\":\"x\\",
  };
  // A valid start is not enough: the row with a second closing brace fails for what follows a
  // complete object.
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ruq::ParseTextTable(json).has_value());
  }
}

}  // namespace
