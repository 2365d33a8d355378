/*
 * Drives the analytics functions against a fake extension that writes down each call as a line of
 * text, then compares those lines. AnalyticsWorld installs the recorder in a fresh world. A
 * typical test starts the service with consent, empties the recorder with Take so that the start's
 * own lines are gone, sends one event and checks what arrived. The start has to come first,
 * because nothing is sent before a start with consent. The last two tests install
 * DesktopKvlExtension instead and judge it by the analytics.log it writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/kvl_gamedata.h"
#include "engine/json.h"
#include "services/analytics_fn.h"
#include "services/desktop_extension.h"
#include "services/kvl_analytics.h"
#include "services/kvl_extension.h"
#include "services_world.h"

namespace {

using Strings = std::vector<std::string>;

// Keeps every analytics call it is given, as one line each.
class RecordingExtension : public KvlExtension {
 public:
  // std::to_string turns the bool into an int, so the line reads "verbose 1" or "verbose 0";
  // GaInit's line works the same way.
  void GaVerbose(bool on) override { Add("verbose " + std::to_string(on)); }
  void GaInit(bool allowed) override { Add("init " + std::to_string(allowed)); }
  void GaScreenview(const std::string& name) override { Add("screen " + name); }
  void GaEventBegin(const std::string& name) override { Add("begin " + name); }
  void GaEventAddString(const std::string& key, const std::string& text) override {
    Add("string " + key + "=" + text);
  }
  // The number arrives as a 64-bit integer, so any rounding has already happened in the function
  // under test.
  void GaEventAddLong(const std::string& key, std::int64_t number) override {
    Add("long " + key + "=" + std::to_string(number));
  }
  void GaEventAddArray(const std::string& key, const std::string& json) override {
    Add("array " + key + "=" + json);
  }
  void GaEventClearString(const std::string& key) override { Add("clear " + key); }
  void GaEventEnd() override { Add("end"); }
  void GaSetBegin() override { Add("set begin"); }
  void GaSetEnd() override { Add("set end"); }

  // Returns the lines so far and leaves the list empty. Tests also call it just to forget earlier
  // lines.
  Strings Take() { return std::exchange(calls, {}); }
  // Public so that a test can compare the lines without emptying them.
  Strings calls;

 private:
  void Add(std::string line) { calls.push_back(std::move(line)); }
};

struct AnalyticsWorld : ServicesWorld {
  explicit AnalyticsWorld(eng::OsType os = eng::OsType::kAndroid) : ServicesWorld(os) {
    // Members are initialised before the constructor body runs, so ext already points to a
    // recorder here, and the base class has already made the world.
    SetKvlExtension(world, ext);
  }
  // Shared with the world: the test keeps its own handle to read the calls after handing the
  // recorder over.
  std::shared_ptr<RecordingExtension> ext = std::make_shared<RecordingExtension>();
};

// The saved record the item events read.
void SetItems(const char* counts, const char* levels) {
  // Nothing is stored back after the two Set calls, so this relies on rec sharing its contents
  // with the saved record.
  eng::Value rec = kvl_gamedata_init();
  rec.Set("item_count", eng::JsonParse(counts).value);
  rec.Set("item_level", eng::JsonParse(levels).value);
}

TEST(Analytics, EachBuilderSendsItsEventInOrder) {
  struct Case {
    const char* what;
    std::function<void()> send;
    Strings calls;
  };
  // Each list is the whole conversation: an event runs from begin to end with its parameters in a
  // fixed order, while the ad message goes between set begin and set end. Booleans travel as 1 or
  // 0, and zero coins are still reported.
  const Case cases[] = {
      {"level start",
       [] { ga_level_start("Cloud1"); },
       {"begin level_start", "string level_name=Cloud1", "end"}},
      {"level end, won",
       [] { ga_level_end("Wind3", true); },
       {"begin level_end", "string level_name=Wind3", "long success=1", "end"}},
      {"level end, lost",
       [] { ga_level_end("Heart2", false); },
       {"begin level_end", "string level_name=Heart2", "long success=0", "end"}},
      {"level up",
       [] { ga_level_up("item2", 3); },
       {"begin level_up", "string character=item2", "long level=3", "end"}},
      {"score",
       [] { ga_post_score(1234, 3); },
       {"begin post_score", "long score=1234", "long level=3", "end"}},
      {"coins of a solo game",
       [] { ga_earn_coins(0, "1P game"); },
       {"begin earn_virtual_currency", "string virtual_currency_name=gold", "long value=0",
        "string gold_source=1P game", "end"}},
      {"coins spent",
       [] { ga_spend_coins(2000, "lottery"); },
       {"begin spend_virtual_currency", "string virtual_currency_name=gold", "long value=2000",
        "string item_name=lottery", "end"}},
      {"ad message set",
       [] { ga_set_ad_msg("lottery_repeat70%"); },
       {"set begin", "string ad_msg_name=lottery_repeat70%", "set end"}},
      {"ad message cleared",
       [] { ga_clear_ad_msg(); },
       {"set begin", "clear ad_msg_name", "set end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world per case, so that no consent or recorded line carries over from the case before.
    AnalyticsWorld w;
    kvl_analytics_init(true);
    // Drops "verbose 1" and "init 1", which the start itself records on Android.
    w.ext->Take();
    c.send();
    EXPECT_EQ(w.ext->calls, c.calls);
  }
}

TEST(Analytics, NumbersGoOutAsWholeNumbers) {
  struct Case {
    double value;
    const char* sent;
  };
  // Fractions are cut toward zero, so -3.7 becomes -3 and not -4. NaN becomes 0, and values beyond
  // the 64-bit range stop at its ends; a bare C++ cast of those would be undefined behaviour.
  const Case cases[] = {
      {12.9, "long value=12"},
      {-3.7, "long value=-3"},
      {std::numeric_limits<double>::quiet_NaN(), "long value=0"},
      {1e300, "long value=9223372036854775807"},
      {-1e300, "long value=-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    AnalyticsWorld w;
    kvl_analytics_init(true);
    w.ext->Take();
    ga_earn_coins(c.value, "x");
    // The five calls are begin, currency name, value, source and end, which puts the value at
    // index 2. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(w.ext->calls.size(), 5u);
    EXPECT_EQ(w.ext->calls[2], c.sent);
  }
}

TEST(Analytics, SelectItemReportsLevelsAndUnlimitedItems) {
  struct Case {
    const char* what;
    std::vector<int> items;
    Strings calls;
  };
  // With the record set below, item 3 has count 1000 and level 3, and item 1 has count 4 and level
  // 2. Item 2 has a count of only 7 but is at level 3, so the level alone makes it unlimited. Item
  // 7 lies past the five entries and still yields an entry, normal with level -4. An empty
  // selection sends the event without an items array.
  const Case cases[] = {
      {"no items", {}, {"begin select_item", "end"}},
      {"an unlimited item and a counted one",
       {3, 1},
       {"begin select_item",
        "array items={\"array\":[{\"item_category\":\"unlimited\",\"item_id\":\"3\","
        "\"item_variant\":\"lv3\"},{\"item_category\":\"normal\",\"item_id\":\"1\","
        "\"item_variant\":\"lv2\"}]}",
        "end"}},
      {"an item at level 3 is unlimited",
       {2},
       {"begin select_item",
        "array items={\"array\":[{\"item_category\":\"unlimited\",\"item_id\":\"2\","
        "\"item_variant\":\"lv3\"}]}",
        "end"}},
      {"an item that does not exist",
       {7},
       {"begin select_item",
        "array items={\"array\":[{\"item_category\":\"normal\",\"item_id\":\"7\","
        "\"item_variant\":\"lv-4\"}]}",
        "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalyticsWorld w;
    // Both arrays are indexed by item number from 0, so item 1 reads count 4 and level 2.
    SetItems("[0,4,7,1000,0]", "[1,2,3,3,1]");
    kvl_analytics_init(true);
    w.ext->Take();
    ga_select_item(c.items);
    EXPECT_EQ(w.ext->calls, c.calls);
  }
}

TEST(Analytics, SelectItemTakesThePlayersLevelFromTheGame) {
  AnalyticsWorld w;
  SetItems("[0,0,0,0,0]", "[1,1,1,1,1]");
  // The link takes precedence over the saved levels: item 4 gives 4 + 1 = 5, while the record says
  // 1, so "lv5" can only have come from here.
  w.world.Get<AnalyticsLinks>().player_item_level = [](int item) { return item + 1; };
  kvl_analytics_init(true);
  w.ext->Take();
  ga_select_item({4});
  // Begin, the items array and end; index 1 below is the array.
  ASSERT_EQ(w.ext->calls.size(), 3u);
  EXPECT_NE(w.ext->calls[1].find("\"item_variant\":\"lv5\""), std::string::npos);
}

TEST(Analytics, JsonOfAnArrayOnly) {
  struct Case {
    eng::Value value;
    const char* json;
  };
  // An array is wrapped in an object under the key "array", even when it is empty. Every other
  // kind here gives an empty text, including the text "[1]", which is not parsed.
  const Case cases[] = {
      {eng::Value::NewArray({1, "a"}), "{\"array\":[1,\"a\"]}"},
      {eng::Value::NewArray(), "{\"array\":[]}"},
      {5, ""},
      {"[1]", ""},
      {eng::Value::NewMap(), ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(kvl_analytics_json(c.value), c.json);
  }
}

TEST(Analytics, StartsAndScreenViewsBySystem) {
  struct Case {
    eng::OsType os;
    Strings calls;
  };
  // Android gets the start and the screen view. The three desktop systems start but drop the
  // screen view, and the remaining ones do not even receive the verbose call.
  const Case cases[] = {
      {eng::OsType::kAndroid, {"verbose 1", "init 1", "screen Lobby"}},
      {eng::OsType::kLinux, {"verbose 1", "init 1"}},
      {eng::OsType::kWindows, {"verbose 1", "init 1"}},
      {eng::OsType::kMacos, {"verbose 1", "init 1"}},
      {eng::OsType::kIos, {}},
      {eng::OsType::kTvos, {}},
      {eng::OsType::kOther, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::OsTypeName(c.os)));
    AnalyticsWorld w(c.os);
    kvl_analytics_init(true);
    kvl_analytics_screenview("Lobby");
    // Compared without a Take after the start, since the start's own lines are part of what is
    // checked.
    EXPECT_EQ(w.ext->calls, c.calls);
    // Where the service never starts nothing is sent either.
    w.ext->Take();
    ga_post_score(1, 1);
    // Only silence or its absence is compared: a system that recorded a start must also send the
    // event.
    EXPECT_EQ(w.ext->calls.empty(), c.calls.empty());
  }
}

TEST(Analytics, NothingIsSentWithoutTheLatestStartsConsent) {
  AnalyticsWorld w;
  // Tries an event, an ad message and a screen view, and tells whether at least one got through. A
  // false result therefore means all three were silent. The first Take removes lines left by a
  // start, which would otherwise count as sent.
  auto send = [&] {
    w.ext->Take();
    ga_post_score(5, 1);
    ga_set_ad_msg("cover_item2");
    kvl_analytics_screenview("Cover");
    return !w.ext->Take().empty();
  };
  EXPECT_FALSE(send()) << "before any start";
  kvl_analytics_init(false);
  EXPECT_FALSE(send()) << "a start without consent";
  kvl_analytics_init(true);
  EXPECT_TRUE(send()) << "a start with consent";
  EXPECT_TRUE(kvl_ga_has_consent());
  // Takes effect at once, without another start.
  kvl_ga_withdraw_consent();
  EXPECT_FALSE(send()) << "withdrawn";
  EXPECT_FALSE(kvl_ga_has_consent());
  kvl_analytics_init(true);
  EXPECT_TRUE(send()) << "given again";
  // A start without consent overrides the consent given by the start before it.
  kvl_analytics_init(false);
  EXPECT_FALSE(send()) << "the latest start without";
}

TEST(Analytics, TheDesktopImitationWritesOneLinePerCall) {
  ServicesWorld w(eng::OsType::kLinux);
  auto ext = std::make_shared<DesktopKvlExtension>(w.world);
  SetKvlExtension(w.world, ext);
  SetItems("[0,0,1000,0,0]", "[1,1,3,1,1]");
  ga_level_start("Cloud1");   // before any start: nothing
  kvl_analytics_init(false);  // nor a start without consent
  ga_level_start("Cloud1");
  // The file appears with the first line written, so its absence proves that neither event nor the
  // refused start was logged.
  EXPECT_FALSE(std::filesystem::exists(ext->AnalyticsFile()));
  kvl_analytics_init(true);
  ga_level_end("Wind2", true);
  ga_select_item({2});
  ga_select_item({});
  ga_earn_coins(0, "2P game");
  ga_set_ad_msg("Lobby_ad_gift_i");
  ga_clear_ad_msg();
  kvl_analytics_screenview("Lobby");
  // Withdrawing leaves no line of its own, nor do the two scores and the refused start after it:
  // the expected log ends with the cleared ad message.
  kvl_ga_withdraw_consent();
  ga_post_score(10, 2);
  kvl_analytics_init(false);
  ga_post_score(10, 2);
  EXPECT_EQ(ext->AnalyticsFile(), w.File("analytics.log"));
  // An event is gathered from begin to end and written as one JSON line of key and value pairs.
  // The items travel as JSON text inside JSON, hence the doubled escapes. A cleared key is written
  // as null, and the verbose call and the screen view leave no line.
  EXPECT_EQ(w.Read("analytics.log"),
            "[\"init\",1]\n"
            "[\"event\",\"level_end\",[[\"level_name\",\"Wind2\"],[\"success\",1]]]\n"
            "[\"event\",\"select_item\",[[\"items\",\"{\\\"array\\\":[{\\\"item_category\\\":"
            "\\\"unlimited\\\",\\\"item_id\\\":\\\"2\\\",\\\"item_variant\\\":\\\"lv3\\\"}]}\"]]]\n"
            "[\"event\",\"select_item\",[]]\n"
            "[\"event\",\"earn_virtual_currency\",[[\"virtual_currency_name\",\"gold\"],"
            "[\"value\",0],[\"gold_source\",\"2P game\"]]]\n"
            "[\"set\",[[\"ad_msg_name\",\"Lobby_ad_gift_i\"]]]\n"
            "[\"set\",[[\"ad_msg_name\",null]]]\n");
}

TEST(Analytics, TheImitationsLogMovesAsideAtOneMebibyte) {
  struct Case {
    const char* what;
    std::size_t filled;  // bytes already in the log
    bool moved;
  };
  // The start's line is 11 bytes including its newline; the cases are measured from it.
  const std::size_t line = std::string("[\"init\",1]\n").size();
  // The log moves when its size plus the new line would exceed the limit; reaching the limit
  // exactly is allowed. One byte short means limit - 10 + 11, one byte over.
  const Case cases[] = {
      {"room for the line", kAnalyticsLogMaxBytes - line, false},
      {"one byte short", kAnalyticsLogMaxBytes - line + 1, true},
      {"full", kAnalyticsLogMaxBytes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServicesWorld w(eng::OsType::kLinux);
    SetKvlExtension(w.world, std::make_shared<DesktopKvlExtension>(w.world));
    // An earlier moved log shows whether a move took place, and that a move replaces it.
    w.Write("analytics.log.1", "older");
    const std::string old(c.filled, 'x');
    w.Write("analytics.log", old);
    kvl_analytics_init(true);
    if (c.moved) {
      // EXPECT_TRUE keeps a failure from printing the whole log.
      EXPECT_TRUE(w.Read("analytics.log.1") == old);
      EXPECT_EQ(w.Read("analytics.log"), "[\"init\",1]\n");
    } else {
      EXPECT_EQ(w.Read("analytics.log.1"), "older");
      EXPECT_EQ(w.Read("analytics.log").size(), kAnalyticsLogMaxBytes);
    }
  }
}

}  // namespace
