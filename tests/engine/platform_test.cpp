/*
 * Checks how operating system kinds are named and classed, where a world takes its kind from, and
 * which strings count as web addresses. A world uses the build's own kind unless its options name
 * another. The address cases go through both the plain predicate and a world's platform object,
 * whose log shows whether the request was accepted or refused.
 */
#include "engine/platform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace {

using eng::OsType;

TEST(Platform, SystemsByKind) {
  struct Case {
    OsType os;
    const char* name;
    bool desktop, phone;
  };
  // tvOS and the "other" kind are neither desktop nor phone, so one flag cannot be derived by
  // negating the other.
  const Case cases[] = {
      {OsType::kAndroid, "Android", false, true}, {OsType::kIos, "iOS", false, true},
      {OsType::kTvos, "tvOS", false, false},      {OsType::kWindows, "Windows", true, false},
      {OsType::kMacos, "macOS", true, false},     {OsType::kLinux, "Linux", true, false},
      {OsType::kOther, "other", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(eng::OsTypeName(c.os), c.name);
    EXPECT_EQ(eng::IsDesktop(c.os), c.desktop);
    EXPECT_EQ(eng::IsPhone(c.os), c.phone);
  }
}

TEST(Platform, ChosenOncePerWorld) {
  EXPECT_EQ(eng::BuildOsType(), OsType::kLinux);
  eng::World built;
  EXPECT_EQ(built.os_type(), OsType::kLinux);
  EXPECT_FALSE(built.in_test_lab());
  eng::WorldOptions o;
  // The option wins over the build's kind, which lets a Linux build run a world as another system.
  o.os_type = OsType::kAndroid;
  o.in_test_lab = true;
  eng::World phone(std::move(o));
  EXPECT_EQ(phone.os_type(), OsType::kAndroid);
  EXPECT_TRUE(phone.in_test_lab());
}

TEST(Platform, OnlyWebAddressesOpenAndTheBaseOnlyLogs) {
  struct Case {
    std::string url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com/apps?id=1", true},
      {"http://example.com", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.com", true},
      {"ftp://example.com", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nforged log line", false},
      {std::string("https://example.com/\0x", 22), false},
      {" https://example.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(eng::IsWebAddress(c.url), c.web);
    eng::World w;
    // No browser without a window: the request is only logged.
    EXPECT_FALSE(w.platform().OpenUrl(c.url));
    // The world is new in each case, so its log holds this one request and nothing from earlier
    // cases.
    ASSERT_EQ(w.log().lines().size(), 1u);
    if (c.web)
      EXPECT_EQ(w.log().lines()[0], "open url: " + c.url);
    else
      EXPECT_EQ(w.log().lines()[0], "open url: refused " + eng::LogText(c.url));
  }
}

}  // namespace
