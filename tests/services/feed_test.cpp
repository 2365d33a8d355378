/*
 * Checks which reward, hint and link cards the message feed offers for a given player record, and
 * how claims change what it offers next. Tests start a fresh Feed world, often one per table row,
 * change its record, cookies or clock, then ask the feed for a list or a single card. GetGiftMsg
 * and IncreaseGiftTimestamp work as a pair: the claim moves the next time and the count, and the
 * question weighs them against the clock. Asking is not purely a read, since it clears the count
 * once the window has ended, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/art.h"
#include "core/datetime_utils.h"
#include "core/helper_fn.h"
#include "feed_support.h"
#include "services/character_fn.h"
#include "services/item_fn.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "support/progress_world.h"

namespace {

// Members are set in declaration order, so Start() runs before the two lookups that search the
// world. Both keep plain pointers into that world, which are good only while this Feed lives.
struct Feed : ProgressWorld {
  Data_Ctrl* dc = Start();
  oMsg_data_manager* feed = world.First<oMsg_data_manager>();
  oMissionManager* missions = world.First<oMissionManager>();

  double Now() const { return date_current_datetime(); }
  // Writes straight into the record, past the feed's own methods, so a test can begin at any
  // state, such as six games entered.
  void Set(const char* field, eng::Value v) { Record().Set(field, std::move(v)); }
  // The claim counts live in the record, while the next times and window starts are also held as
  // members of the feed.
  double Count(int type) { return Record().Get("gift_counts").At(type).AsNumber(); }
};

const std::set<std::string> kSinks = {"char", "moregame", "share", "review"};
const std::set<std::string> kAdGifts = {"box1_ad",  "gold3_ad", "item0_ad", "item1_ad",
                                        "item2_ad", "item3_ad", "item4_ad"};

// The list starts with `fixed` in order; the rest are distinct kinds of `rest`.
void ExpectList(const eng::Value& list, const std::vector<std::string>& fixed,
                const std::set<std::string>& rest, std::size_t size) {
  const std::vector<std::string> kinds = Kinds(list);
  // A wrong size ends this helper before the loops index into the list. ASSERT_EQ returns from the
  // helper only, so the calling test still goes on to its game-over check.
  ASSERT_EQ(kinds.size(), size) << ::testing::PrintToString(kinds);
  for (std::size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(kinds[i], fixed[i]) << i;
  std::set<std::string> seen;
  for (std::size_t i = fixed.size(); i < kinds.size(); ++i) {
    EXPECT_TRUE(rest.count(kinds[i])) << kinds[i];
    // insert reports false in `second` for a kind already seen, which is how a card listed twice
    // is caught.
    EXPECT_TRUE(seen.insert(kinds[i]).second) << "twice: " << kinds[i];
  }
}

TEST(Feed, ListsFollowTheStateOfTheRecord) {
  struct Case {
    const char* name;
    std::function<void(Feed&)> setup;
    std::vector<std::string> lobby_fixed;
    std::set<std::string> lobby_rest;
    std::vector<std::string> game_over;
  };
  // These are the kinds allowed in the slots left open, not kinds that must all appear. The free
  // item0 is absent because one game does not open it yet; after three games item0 and item1 join
  // the set.
  const std::set<std::string> after_one_game = {"box1_ad",  "gold2",    "gold3_ad", "item0_ad",
                                                "item1_ad", "item2_ad", "item3_ad", "item4_ad"};
  std::set<std::string> after_three_games = after_one_game;
  after_three_games.insert({"item0", "item1"});
  // The lobby list has four cards in every row, so the fixed part decides how many are left to
  // chance. With 2500 coins and no interstitial three cards are fixed and one comes from kSinks;
  // with every character unlocked none is fixed and all four sinks must appear. In the game-over
  // column "ad" stands for any one of kAdGifts, and names joined by "|" are alternatives for a
  // single slot.
  const Case cases[] = {
      {"fresh install, no interstitial",
       [](Feed& f) { f.interstitial_loaded = false; },
       {"msg_lottery_t"},
       kSinks,
       {"moregame|share|review|char", "msg_lottery_t"}},
      {"fresh install", [](Feed&) {}, {"msg_lottery_t"}, kAdGifts, {"ad", "msg_lottery_t"}},
      {"first game over",
       [](Feed& f) { f.Set("games_entered", 1); },
       {"box0", "msg_lottery_t"},
       after_one_game,
       {"box0", "msg_lottery_t"}},
      {"coins for a draw, no interstitial",
       [](Feed& f) {
         f.Set("games_entered", 1);
         f.Set("coins", 2500);
         f.interstitial_loaded = false;
       },
       {"lottery", "box0", "gold2"},
       kSinks,
       {"box0"}},
      {"complete mission and a ready gift box",
       [](Feed& f) {
         f.Set("games_entered", 3);
         f.missions->LoadMission(0, 10);
       },
       {"mission_done", "box0", "msg_lottery_t"},
       after_three_games,
       {"mission_done", "msg_lottery_t"}},
      {"mission under way comes before the other hints",
       [](Feed& f) {
         f.Set("games_entered", 3);
         f.missions->LoadMission(1, 4);
       },
       {"box0", "mission"},
       after_three_games,
       {"box0", "mission"}},
      {"ads off: the ad gifts come free on their own types",
       [](Feed& f) {
         f.Set("games_entered", 1);
         f.cookies["ad_enabled"] = false;
         f.interstitial_loaded = false;
         // Claiming the free box takes box0 off the list, and without ads no countdown replaces
         // it. The three open lobby slots then have exactly three candidates, so box1, gold2 and
         // gold3 must all be there, without the "_ad" tag.
         f.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
       },
       {"msg_lottery_t"},
       {"box1", "gold2", "gold3"},
       {"box1|gold2|gold3", "msg_lottery_t"}},
      {"every character unlocked",
       [](Feed& f) {
         eng::Value all = eng::Value::NewArray();
         // Ids 1 to 68 are the whole roster. With nobody left to win, neither the lottery card nor
         // its hint for missing coins is expected.
         for (int id = 1; id <= 68; ++id) all.Push(id);
         f.Set("char_unlocked", all);
         f.Set("coins", 100);
         f.interstitial_loaded = false;
       },
       {},
       kSinks,
       {"moregame|share|review|char"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed f;
    c.setup(f);
    ExpectList(f.feed->lobby_msg_list(), c.lobby_fixed, c.lobby_rest, 4);
    const std::vector<std::string> game = Kinds(f.feed->game_msg_list());
    ASSERT_EQ(game.size(), c.game_over.size()) << ::testing::PrintToString(game);
    for (std::size_t i = 0; i < game.size(); ++i) {
      const std::string& want = c.game_over[i];
      if (want == "ad") {
        EXPECT_TRUE(kAdGifts.count(game[i])) << game[i];
      } else if (want.find('|') != std::string::npos) {
        // Both sides are wrapped in bars so that only a whole name matches: "box1_ad" is not found
        // in "|box1|gold2|gold3|", although "box1" is. An empty kind would search for "||" and
        // fail as well.
        EXPECT_NE(("|" + want + "|").find("|" + game[i] + "|"), std::string::npos) << game[i];
      } else {
        EXPECT_EQ(game[i], want);
      }
    }
  }
}

TEST(Feed, FreshInstallHintAsksForTheMissingCoins) {
  Feed f;
  const eng::Value hint = f.feed->GetCurrLotteryMsg();
  EXPECT_EQ(msg_get(hint, MSG_KEY_TEXT).AsText(), "msg_lottery_t");
  EXPECT_EQ(msg_get(hint, MSG_KEY_TEXT_VALUES).At(0).AsNumber(), 500);
  EXPECT_TRUE(MsgIsEmpty(f.feed->GetCurrGiftBoxMsg()));  // before the first game
  EXPECT_TRUE(MsgIsEmpty(f.feed->GetCurrMissionMsg()));
}

TEST(Feed, GameOverListSkipsAControllerOfAnotherKind) {
  Feed f;
  // With one game entered the game-over list has two cards and the lobby list four, so a size of 4
  // shows which of them came back.
  f.Set("games_entered", 1);
  // No feed controllers are built: every kind gets the lobby list.
  EXPECT_EQ(f.feed->get_message_list(&oMsg_data_manager::StaticType()).Size(), 4u);
  EXPECT_EQ(f.feed->get_message_list().Size(), 4u);
}

TEST(Feed, EachGiftTypeByItsGates) {
  struct Case {
    int games_entered;
    bool ads;
    std::vector<std::string> kinds;  // by type 0..13, "" for no message
  };
  // From type 4 on, the types go in pairs, free then ad, one pair per booster: type 9 is the ad
  // gift of item (9 - 5) / 2 = 2. Games entered open only the free gold and the free boosters, the
  // latter step by step. Without ads, types 1 and 3 stay as free gifts, but all ten booster types
  // give nothing, the free ones included.
  const Case cases[] = {
      {6,
       true,
       {"box0", "box1_ad", "gold2", "gold3_ad", "item0", "item0_ad", "item1", "item1_ad", "item2",
        "item2_ad", "item3", "item3_ad", "item4", "item4_ad"}},
      {2,
       true,
       {"box0", "box1_ad", "gold2", "gold3_ad", "item0", "item0_ad", "", "item1_ad", "", "item2_ad",
        "", "item3_ad", "", "item4_ad"}},
      {0,
       true,
       {"box0", "box1_ad", "", "gold3_ad", "", "item0_ad", "", "item1_ad", "", "item2_ad", "",
        "item3_ad", "", "item4_ad"}},
      {6, false, {"box0", "box1", "gold2", "gold3", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.games_entered) + (c.ads ? " ads" : " no ads"));
    Feed f;
    f.Set("games_entered", c.games_entered);
    f.cookies["ad_enabled"] = c.ads;
    for (int t = 0; t < 14; ++t) EXPECT_EQ(Kind(f.feed->GetGiftMsg(t)), c.kinds[t]) << t;
    // Asking for a type outside 0 to 13 gives no message. A claim treats such a type differently:
    // it moves it to the nearest end of the table.
    EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(14)));
    EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(-1)));
  }
}

TEST(Feed, EachGiftTypeComesBackByItsIntervalAndCap) {
  struct Case {
    int type;
    double interval_s;
    int cap;
  };
  // Type 1 as an example: claims at 0 s and 1200 s use up its cap of 2, and the next gift comes at
  // 10800 s, counted from the first claim and not from the second. Type 0 has an interval as long
  // as the window, so both limits end together.
  const Case cases[] = {{0, 10800, 1}, {1, 1200, 2}, {2, 60, 4},  {3, 60, 10}, {4, 60, 1},
                        {5, 60, 1},    {6, 60, 1},   {7, 60, 1},  {8, 60, 1},  {9, 60, 1},
                        {10, 60, 1},   {11, 60, 1},  {12, 60, 1}, {13, 60, 1}};
  constexpr double kWindow = 10800;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Feed f;
    f.Set("games_entered", 6);
    // The test clock moves only by AdvanceSeconds, so this time equals the one the first claim
    // records as the start of the window.
    const double opened = f.Now();
    for (int claim = 1; claim <= c.cap; ++claim) {
      ASSERT_FALSE(MsgIsEmpty(f.feed->GetGiftMsg(c.type))) << "claim " << claim;
      f.feed->IncreaseGiftTimestamp(c.type);
      const double now = f.Now();
      EXPECT_EQ(f.Count(c.type), claim);
      // Intervals in seconds can be added to Now() directly, but the record keeps times in another
      // form, so expected values pass through the same conversion.
      EXPECT_EQ(f.Record().Get("gifts").At(c.type).AsNumber(),
                datetime_to_secs_since_ruq_epoch(now + c.interval_s));
      // Later claims in the same window must leave its start alone; otherwise each claim would
      // push the end of the cap further away.
      EXPECT_EQ(f.Record().Get("gift_caps").At(c.type).AsNumber(),
                datetime_to_secs_since_ruq_epoch(opened));
      // A time passed as the second argument asks about that moment without moving the clock, so
      // the claims that follow are not disturbed.
      EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(c.type, now + c.interval_s - 1)));
      if (claim < c.cap) f.AdvanceSeconds(c.interval_s);
    }
    // Capped until the window that the first claim opened has ended.
    EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(c.type, opened + kWindow - 1)));
    EXPECT_EQ(f.Count(c.type), c.cap);
    // The window is over at exactly 10800 s, not one second later. This question also resets the
    // count, which is why the count is read once before it and once after it.
    EXPECT_FALSE(MsgIsEmpty(f.feed->GetGiftMsg(c.type, opened + kWindow)));
    EXPECT_EQ(f.Count(c.type), 0);
  }
}

TEST(Feed, AClaimAfterTheWindowOpensANewOne) {
  Feed f;
  f.feed->IncreaseGiftTimestamp(GIFT_GOLD_AD);
  f.AdvanceSeconds(10800 + 1);
  f.feed->IncreaseGiftTimestamp(GIFT_GOLD_AD);
  EXPECT_EQ(f.Count(GIFT_GOLD_AD), 1);
  // No card was asked for between the two claims, so the claim itself has to notice the ended
  // window. Were it to miss that, the count would be 2 and the start would still be the old one.
  EXPECT_EQ(f.feed->gift_cap_timestamps[GIFT_GOLD_AD], f.Now());
  // A type outside the table is held to it.
  f.feed->IncreaseGiftTimestamp(-3);
  f.feed->IncreaseGiftTimestamp(99);
  EXPECT_EQ(f.Count(0), 1);
  EXPECT_EQ(f.Count(13), 1);
}

TEST(Feed, UnlimitedBoostersAreSkipped) {
  Feed f;
  f.Set("games_entered", 6);
  set_item_lvl(0, 3);
  // At level 3 item 0 counts as unlimited, so its types move on to the next booster and keep their
  // own free or ad form.
  EXPECT_EQ(Kind(f.feed->GetGiftMsg(4)), "item1");
  EXPECT_EQ(Kind(f.feed->GetGiftMsg(5)), "item1_ad");
  // The claim advances the type of the booster shown; type 4 stays on offer.
  f.feed->IncreaseGiftTimestamp(6);
  EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(6)));
  // Type 6 is spent, yet type 4 can still show item1: the interval and cap belong to the type
  // asked for, not to the booster on the card.
  EXPECT_EQ(Kind(f.feed->GetGiftMsg(4)), "item1");
  set_item_lvl(4, 3);
  EXPECT_EQ(Kind(f.feed->GetGiftMsg(12)), "item1");  // 4 wraps round to 0, then 1
  // With all five at level 3 the search for another booster has to stop after one round and give
  // no message.
  for (int id = 0; id < 5; ++id) set_item_lvl(id, 3);
  for (int t = 4; t < 14; ++t) EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(t))) << t;
}

TEST(Feed, GiftBoxCountdown) {
  struct Case {
    double span_s;
    double hours, minutes;
  };
  // The time left is rounded to the nearest minute and is at least 1. So 5429 s is 90.48 minutes
  // and shows 1:30, 5431 s is 90.52 and shows 1:31, and 20 s would round to 0 but shows 0:01.
  // Rounding comes before the split into hours, so 3580 s gives 1:00 and not 0:60.
  const Case cases[] = {{3580, 1, 0},  {20, 0, 1},    {0.5, 0, 1},  {9000, 2, 30},
                        {10799, 3, 0}, {5429, 1, 30}, {5431, 1, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span_s);
    Feed f;
    f.Set("games_entered", 1);
    f.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
    // The claim sets the next box 10800 s ahead, so advancing by the rest leaves exactly span_s on
    // the countdown.
    f.AdvanceSeconds(10800 - c.span_s);
    const eng::Value msg = f.feed->GetCurrGiftBoxMsg();
    ASSERT_EQ(Kind(msg), "msg_gift_t");
    const eng::Value values = msg_get(msg, MSG_KEY_TEXT_VALUES);
    EXPECT_EQ(values.At(0).AsNumber(), c.hours);
    EXPECT_EQ(values.At(1).AsNumber(), c.minutes);
  }
  Feed f;
  f.Set("games_entered", 1);
  f.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
  f.AdvanceSeconds(10800);
  EXPECT_EQ(Kind(f.feed->GetCurrGiftBoxMsg()), "box0");
  EXPECT_EQ(f.Count(GIFT_BOX_FREE), 0);  // next time and window end coincide
  f.cookies["ad_enabled"] = false;
  f.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
  EXPECT_TRUE(MsgIsEmpty(f.feed->GetCurrGiftBoxMsg()));  // no countdown without ads
}

TEST(Feed, CountdownWaitsForTheWindowWhenTheCapHolds) {
  Feed f;
  f.Set("games_entered", 1);
  // A next time already passed, but the window's one claim is spent for two hours.
  f.feed->gift_timestamps[0] = f.Now() - 1;
  // The window began 3600 s ago and lasts 10800 s, so 7200 s remain. The countdown must show that
  // 2:00, as the next time alone would call the box ready.
  f.feed->gift_cap_timestamps[0] = f.Now() - 3600;
  // AsArray() reaches the record's own array, so the count is changed in place without a claim,
  // which would have moved both times too.
  f.Record().Get("gift_counts").AsArray()->at(0) = eng::Value(1);
  const eng::Value msg = f.feed->GetCurrGiftBoxMsg();
  ASSERT_EQ(Kind(msg), "msg_gift_t");
  EXPECT_EQ(msg_get(msg, MSG_KEY_TEXT_VALUES).At(0).AsNumber(), 2);
  EXPECT_EQ(msg_get(msg, MSG_KEY_TEXT_VALUES).At(1).AsNumber(), 0);
}

TEST(Feed, SinkPoolNeverLinksTheCurrentCharacter) {
  Feed f;
  f.Set("char_unlocked", eng::Value::NewArray({1, 2}));
  f.Set("char_id", 1);
  const int two = knet_player_spr_index(2);
  // With 1 as the current character, 2 is the only one left to link. The repeats are there for a
  // random choice, where a single pull could miss a wrong pick.
  for (int i = 0; i < 20; ++i) {
    const eng::Value pool = f.feed->GetSinkPool();
    ASSERT_EQ(Kinds(pool), (std::vector<std::string>{"char", "moregame", "share", "review"}));
    EXPECT_EQ(msg_get(pool.At(0), MSG_KEY_SPRITE).AsNumber(), two);
  }
  // Nothing in the roster that is a character: the link of character 2.
  f.Set("char_unlocked", eng::Value::NewArray({0, 69, "7", 2.5, eng::Value::NewArray()}));
  EXPECT_EQ(msg_get(f.feed->GetSinkPool().At(0), MSG_KEY_SPRITE).AsNumber(), two);
}

TEST(Feed, SavedTimesLoadDefensivelyAndAreHeldToTheirSpans) {
  Feed f;
  const double now_s = datetime_to_secs_since_ruq_epoch(f.Now());
  // Each slot carries its own kind of bad or borderline value. Type 1 has an interval of 1200 s,
  // so 1199 s ahead may stay, while type 6 has 60 s and 61 s ahead must be pulled back to 60.
  eng::Value gifts = eng::Value::NewArray({now_s + 10 * 365 * 86400.0, now_s + 1199, "soon", -7,
                                           eng::Value::NewArray(), 1e300, now_s + 61, now_s - 5});
  // A window cannot begin in the future: the start a day ahead is moved to now, which keeps the
  // cap from lasting longer than one window.
  eng::Value caps = eng::Value::NewArray({now_s + 86400, now_s - 100, true});
  f.feed->LoadGiftTimestamps(gifts, caps);
  struct Case {
    int type;
    double next_s, start_s;  // seconds from now; none as -4 below
  };
  // None is itself a number in the same column as the offsets, so an offset of exactly -4 would be
  // taken for it. The past times in the rows are -5 and -100, which cannot be confused with it.
  const double none = KVL_NONE;
  const Case cases[] = {
      {0, 10800, 0},     // ten years ahead: one interval
      {1, 1199, -100},   // inside its span: kept
      {2, none, none},   // a text
      {3, none, none},   // negative
      {4, none, none},   // an array
      {5, 60, none},     // too far to read as a date
      {6, 60, none},     // a second past the span
      {7, -5, none},     // past
      {13, none, none},  // past the array's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const double next = f.feed->gift_timestamps[c.type];
    const double start = f.feed->gift_cap_timestamps[c.type];
    // None is tested before subtracting, since taking Now() from it would give a large negative
    // offset instead of none.
    EXPECT_EQ(next == KVL_NONE ? none : next - f.Now(), c.next_s == none ? none : c.next_s);
    EXPECT_EQ(start == KVL_NONE ? none : start - f.Now(), c.start_s == none ? none : c.start_s);
  }
  EXPECT_EQ(gifts.Size(), 14u);  // the short saved array is lengthened with none
  // What was pulled in is what the record now holds.
  EXPECT_EQ(f.Record().Get("gifts").At(0).AsNumber(), now_s + 10800);
  EXPECT_EQ(f.Record().Get("gift_caps").At(0).AsNumber(), now_s);
  EXPECT_EQ(f.Record().Get("gifts").At(2).AsNumber(), KVL_NONE);
}

TEST(Feed, DrawsAndBins) {
  Feed f;
  eng::Value pool = eng::Value::NewArray({eng::Value::NewArray({1}), eng::Value::NewArray({2})});
  std::set<double> drawn;
  // A draw removes what it returns. The order is left open, so both results go into a set: a
  // repeat would leave one element instead of {1, 2}, and the third draw finds the pool empty.
  drawn.insert(f.feed->DrawFromPool(pool).At(0).AsNumber());
  drawn.insert(f.feed->DrawFromPool(pool).At(0).AsNumber());
  EXPECT_EQ(drawn, (std::set<double>{1, 2}));
  EXPECT_EQ(f.feed->DrawFromPool(pool), eng::Value(KVL_NONE));
  EXPECT_EQ(f.feed->DrawFromPool(KVL_NONE), eng::Value(KVL_NONE));

  eng::Value list = eng::Value::NewArray(), hints = eng::Value::NewArray();
  const auto has = oMsg_data_manager::MsgHasAction;
  // The result tells where the card went: 1 for the first bin when the predicate holds, 0 for the
  // second when it does not, -1 for an empty card, -2 when the chosen bin is no array. The sizes
  // checked afterwards show that the two failures stored nothing.
  EXPECT_EQ(oMsg_data_manager::PushToBin(KVL_NONE, has, list, hints), -1);
  EXPECT_EQ(oMsg_data_manager::PushToBin(msg_get_share(), has, list, hints), 1);
  EXPECT_EQ(oMsg_data_manager::PushToBin(msg_get_text_only("x"), has, list, hints), 0);
  EXPECT_EQ(oMsg_data_manager::PushToBin(msg_get_share(), has, KVL_NONE, hints), -2);
  EXPECT_EQ(list.Size(), 1u);
  EXPECT_EQ(hints.Size(), 1u);
  // A mission under way does have an action key, but it holds -4, so testing for the key alone
  // would wrongly count the card as one with an action.
  EXPECT_FALSE(oMsg_data_manager::MsgHasAction(msg_get_mission(0, false)));
  EXPECT_TRUE(oMsg_data_manager::MsgHasAction(msg_get_mission(0, true)));
  EXPECT_TRUE(oMsg_data_manager::IsMissionStart(msg_get_mission(0, false)));
  EXPECT_FALSE(oMsg_data_manager::IsMissionStart(msg_get_text_only("msg_progress_t")));
}

TEST(Feed, SampleListsForTheCards) {
  Feed f;
  const eng::Value lists = f.feed->get_test_msg_list();
  const std::vector<std::string> lobby = Kinds(lists.At(0));
  ASSERT_EQ(lobby.size(), 4u);
  EXPECT_EQ(lobby[0], "lottery");
  // Comparing the first four characters accepts both "box0" and "box0_ad".
  EXPECT_EQ(lobby[1].substr(0, 4), "box0");
  EXPECT_EQ(lobby[2], "mission_done");
  EXPECT_EQ(Kinds(lists.At(1)), (std::vector<std::string>{"item4", "msg_gift_t"}));
}

}  // namespace

namespace {

TEST(Feed, RecordsByConstructor) {
  Feed f;
  struct Case {
    const char* name;
    eng::Value msg;
    int layout;
    int tag;  // -4: no tag key
    int sprite;
    const char* text;
    eng::Value action;  // undefined: no action key
    std::string extra;  // other keys as "key=value ..."
  };
  const int i1 = art::kMsgTagInterstitial, r = art::kMsgTagRewarded;
  // An ad version uses the layout of its free card plus 4 (5 and 9, 6 and 10, 7 and 11) and adds a
  // tag. A gift box given no type takes 0 when free and 1 with an interstitial; an explicit type
  // overrides that, as in "gift box on a type".
  const Case cases[] = {
      {"free gift box", msg_get_gift_box(MSG_AD_NONE), 5, -4, art::kMsgGiftBox, "msg_gift_f", 0,
       "16=0"},
      {"ad gift box", msg_get_gift_box(MSG_AD_INTERSTITIAL), 9, i1, art::kMsgGiftBox, "msg_gift_ad",
       0, "16=1"},
      {"gift box on a type", msg_get_gift_box(MSG_AD_NONE, 1), 5, -4, art::kMsgGiftBox,
       "msg_gift_f", 0, "16=1"},
      {"free gold", msg_get_gift_gold(MSG_AD_NONE, 2), 6, -4, art::kMsgGold, "msg_gold_f", 1,
       "16=2"},
      {"rewarded gold", msg_get_gift_gold(MSG_AD_REWARDED, 3), 10, r, art::kMsgGold, "msg_gold_ad",
       1, "16=3"},
      {"free booster", msg_get_gift_item(2, MSG_AD_NONE), 7, -4, get_item_sprite(2, 2, 1),
       "msg_item_f", 6, "9=1 12=2"},
      {"ad booster", msg_get_gift_item(4, MSG_AD_INTERSTITIAL), 11, i1, get_item_sprite(4, 2, 1),
       "msg_item_ad", 6, "9=3 12=4"},
      {"lottery hint", msg_get_ui_hint(4), 5, -4, art::kMsgLottery, "msg_lottery_f", 4, ""},
      {"lottery hint text", msg_get_ui_hint(4, "msg_lottery_t"), 5, -4, art::kMsgLottery,
       "msg_lottery_t", 4, ""},
      {"hint of a character", msg_get_ui_hint(9, 30), 12, -4, knet_player_spr_index(30),
       "msg_char_page", 9, ""},
      {"lottery text",
       msg_get_text_only("msg_lottery_t"),
       13,
       -4,
       -4,
       "msg_lottery_t",
       {},
       "7=[500]"},
      {"countdown text", msg_get_text_only("msg_gift_t"), 13, -4, -4, "msg_gift_t", {}, "7=[2,30]"},
      {"other text", msg_get_text_only("x"), 13, -4, -4, "x", {}, "7=-4"},
      {"text with values",
       msg_get_text_only("x", eng::Value::NewArray({1})),
       13,
       -4,
       -4,
       "x",
       {},
       "7=[1]"},
      {"character page", msg_get_chracter_page(), 12, -4, knet_player_spr_index(2), "msg_char_page",
       9, ""},
      {"more games", msg_get_moregame(), 12, -4, art::kMsgMoreGames, "msg_moregame", 10, ""},
      {"share", msg_get_share(), 12, -4, art::kMsgShare, "msg_share", 12, ""},
      {"review", msg_get_review(), 12, -4, art::kMsgReview, "msg_review", 11, ""},
      {"character for an ad", msg_get_gift_char(77), 12, i1, 77, "msg_char_ad", {}, ""},
      {"mission under way", msg_get_mission(0, false), 14, -4, -4, "msg_task_t", -4,
       "8=\"msg_progress_t\" 9=[0,0] 13=0"},
      {"mission done", msg_get_mission(7, true), 8, -4, -4, "msg_task_done_t", 8,
       "8=\"msg_progress_t\" 9=[0,0] 13=7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(msg_get(c.msg, MSG_KEY_LAYOUT).AsNumber(), c.layout);
    EXPECT_EQ(msg_get(c.msg, MSG_KEY_TAG_SPRITE, -4).AsNumber(), c.tag);
    EXPECT_EQ(msg_get(c.msg, MSG_KEY_SPRITE, -4).AsNumber(), c.sprite);
    EXPECT_EQ(msg_get(c.msg, MSG_KEY_TEXT).AsText(), c.text);
    // The action is read without a default and compared as JSON, so a missing key, {} in the
    // table, stays apart from the -4 that a mission under way stores.
    EXPECT_EQ(Json(msg_get(c.msg, MSG_KEY_ACTION)), Json(c.action));
    std::string extra;
    for (int key : {MSG_KEY_TEXT_VALUES, MSG_KEY_NUMBER_TEXT, MSG_KEY_NUMBER, MSG_KEY_ITEM,
                    MSG_KEY_MISSION, MSG_KEY_GIFT_TYPE}) {
      // Only keys that are present are listed, which keeps "7=-4", a stored none, different from
      // no key 7 at all. The fixed order of the loop is the order the `extra` texts must follow.
      if (!array_map_contains_key(c.msg, key)) continue;
      extra += (extra.empty() ? "" : " ") + std::to_string(key) + "=" + Json(msg_get(c.msg, key));
    }
    EXPECT_EQ(extra, c.extra);
  }
  EXPECT_EQ(msg_get_ad_lvl_tag_sprite(3), -4);
  // Free and ad types of one booster lead to the same index: (8 - 4) / 2 and (9 - 5) / 2 are both
  // 2.
  EXPECT_EQ(get_gift_item_idx(8, MSG_AD_NONE), 2);
  EXPECT_EQ(get_gift_item_idx(9, MSG_AD_INTERSTITIAL), 2);
}

TEST(Feed, TheQuickTableForTryingByHand) {
  Feed f;
  EXPECT_FALSE(f.feed->gift_test);
  // False selects the quick table and raises gift_test; true, further down, puts the normal
  // intervals back.
  set_gift_intervals(*f.feed, false);
  EXPECT_TRUE(f.feed->gift_test);
  f.Set("games_entered", 6);
  // Ad gold: 3 s apart, four a window of two minutes.
  for (int claim = 0; claim < 4; ++claim) {
    ASSERT_FALSE(MsgIsEmpty(f.feed->GetGiftMsg(GIFT_GOLD_AD))) << claim;
    f.feed->IncreaseGiftTimestamp(GIFT_GOLD_AD);
    EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(GIFT_GOLD_AD, f.Now() + 2)));
    f.AdvanceSeconds(3);
  }
  EXPECT_TRUE(MsgIsEmpty(f.feed->GetGiftMsg(GIFT_GOLD_AD)));
  // Four claims with 3 s after each have used 12 s, so 108 s more lands exactly on the end of the
  // 120 s window.
  f.AdvanceSeconds(120 - 12);
  EXPECT_FALSE(MsgIsEmpty(f.feed->GetGiftMsg(GIFT_GOLD_AD)));
  f.feed->IncreaseGiftTimestamp(GIFT_BOX_FREE);
  EXPECT_EQ(f.feed->gift_timestamps[0], f.Now() + 120);
  f.feed->IncreaseGiftTimestamp(9);
  EXPECT_EQ(f.feed->gift_timestamps[9], f.Now() + 12);
  set_gift_intervals(*f.feed, true);
  // The intervals in these fields are in minutes: 180 is the 10800 s that the other tests measure
  // on the clock.
  EXPECT_EQ(f.feed->gift_intervals[0], 180);
  EXPECT_EQ(f.feed->gift_caps[3], 10);
  EXPECT_EQ(f.feed->gift_cap_intervals[13], 180);
}

}  // namespace
