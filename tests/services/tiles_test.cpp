/*
 * Puts feed messages on tiles and cards, then checks what is shown, what a click opens and what
 * gets paid. A message arrives through a controller's list or directly through a tile's
 * oMsg_ui_loader; the tests then call ClickHandler and raise ad events by hand. A free claim is
 * made on the click, while an ad claim waits until the loader hears the right show event, so
 * listening is checked along with payment. GiftCount tells how often a gift type was claimed, and
 * windows, cookies, gold and coins tell what was paid. Rows that change state get a new TileWorld.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "feed_support.h"
#include "services/item_fn.h"
#include "services/msg_fn.h"
#include "support/tile_world.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/ui_calls.h"
#include "ui/ui_names.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_gameover.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oPartEmitter.h"

namespace {

// Serves for a list of messages and for a single message too, since a message is itself a flat
// list of keys and values.
eng::Value List(const std::vector<eng::Value>& msgs) {
  eng::Value list = eng::Value::NewArray();
  for (const eng::Value& m : msgs) list.Push(m);
  return list;
}

const eng::TypeInfo& CtrlType(int tiles) {
  return tiles == 2 ? oMsg_Ctrl_Gameover::StaticType() : oMsg_Ctrl_Lobby::StaticType();
}

TEST(Tiles, EachTileShowsItsPositionOfTheKeptList) {
  struct Case {
    int tiles;
    int messages;
  };
  // Covers fewer messages than tiles, as many, and more, where the list is cut to the tile count.
  // The last row has none, so all four tiles hide.
  const Case cases[] = {{4, 1}, {4, 2}, {4, 4}, {2, 1}, {2, 2}, {2, 4}, {4, 0}};
  const std::vector<eng::Value> pool = {msg_get_gift_box(MSG_AD_NONE), msg_get_moregame(),
                                        msg_get_share(), msg_get_review()};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tiles) + " tiles, " + std::to_string(c.messages) + " messages");
    TileWorld w;
    auto* ctrl = static_cast<oMsg_Ctrl*>(w.world.Create(CtrlType(c.tiles), 0, 0));
    std::vector<oTestTile*> tiles = w.Tiles(c.tiles);
    std::vector<int> after;
    // Only the first tile gets the hook, so the recorded values are its own layouts and not those
    // of its neighbours.
    tiles[0]->AfterRefreshLayout = [&](oTestTile& t) {
      after.push_back(TileWorld::Loader(&t)->msg_total_num);
    };
    // The list as the controller would keep it, then bound as a refresh binds it.
    const int kept = std::min(c.messages, c.tiles);
    ctrl->msg_list = List({pool.begin(), pool.begin() + kept});
    // Forgets cards laid out while the controller and tiles were being made, so that made shows
    // only what the next bind does.
    for (oTestTile* t : tiles) t->made.clear();
    ctrl->update_msg_loader();
    for (int i = 0; i < c.tiles; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tiles[i]->visible, i < kept);
      // Hidden tiles are told the total as well, so the check stands outside the test on i.
      EXPECT_EQ(TileWorld::Loader(tiles[i])->msg_total_num, kept);
      if (i < kept) {
        EXPECT_EQ(Kind(tiles[i]->made.back()), Kind(pool[i]));
      } else {
        EXPECT_TRUE(tiles[i]->made.empty());
      }
    }
    // With messages kept, the first tile's hook runs exactly once and already sees the new total.
    // With none the tile is hidden and the hook does not run.
    EXPECT_EQ(after, kept > 0 ? std::vector<int>{kept} : std::vector<int>{});
  }
}

TEST(Tiles, ControllersKeepTheFirstMessagesOfTheirPage) {
  struct Case {
    const char* name;
    std::function<void(TileWorld&)> setup;
    int tiles;
    std::vector<std::string> shown;  // "" for a hidden tile; "ad" any ad gift
  };
  const Case cases[] = {
      {"fresh install lobby", [](TileWorld&) {}, 4, {"msg_lottery_t", "ad", "ad", "ad"}},
      {"first game over",
       [](TileWorld& w) { w.Record().Set("games_entered", 1); },
       2,
       {"box0", "msg_lottery_t"}},
      {"one message on the game-over page",
       [](TileWorld& w) {
         // With 2500 coins and no interstitial ready, only the free box is left for this page, so
         // the second tile hides.
         w.Record().Set("games_entered", 1);
         w.Record().Set("coins", 2500);
         w.ads->interstitial_loaded = false;
       },
       2,
       {"box0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    c.setup(w);
    auto* ctrl = static_cast<oMsg_Ctrl*>(w.world.Create(CtrlType(c.tiles), 0, 0));
    std::vector<oTestTile*> tiles = w.Tiles(c.tiles);
    // Starts at -1, which no row expects, so a hook that never runs cannot pass for a count.
    int moved_for = -1;
    tiles[0]->AfterRefreshLayout = [&](oTestTile& t) {
      moved_for = TileWorld::Loader(&t)->msg_total_num;
    };
    ctrl->refresh_messages();
    EXPECT_TRUE(w.world.log().Contains("Refreshing messages: " + ctrl->type().name));
    int count = 0;
    for (int i = 0; i < c.tiles; ++i) {
      SCOPED_TRACE(i);
      const std::string kind = Kind(TileWorld::Loader(tiles[i])->msg);
      EXPECT_EQ(tiles[i]->visible, !c.shown[i].empty());
      if (c.shown[i] == "ad") {
        EXPECT_NE(kind.find("_ad"), std::string::npos) << kind;
      } else {
        EXPECT_EQ(kind, c.shown[i]);
      }
      count += c.shown[i].empty() ? 0 : 1;
    }
    EXPECT_EQ(moved_for, count);
    EXPECT_EQ(static_cast<int>(ctrl->msg_list.Size()), count);
  }
}

TEST(Tiles, RefreshesReachEveryControllerThroughTheInterface) {
  TileWorld w;
  auto* ctrl = w.world.Create<oMsg_Ctrl_Lobby>();
  std::vector<oTestTile*> tiles = w.Tiles(4);
  // The lobby's gift tiles wait for a game first; then the back step finds the box.
  EXPECT_NE(Kind(TileWorld::Loader(tiles[0])->msg), "box0");
  // One game entered is the only change to the record. With the log cleared too, the refresh line
  // found below can only come from the call made here.
  w.Record().Set("games_entered", 1);
  w.world.log().Clear();
  // The slot has to be filled before it is called, so the test stops here if nothing was
  // installed.
  ASSERT_TRUE(w.world.Get<UiCalls>().refresh_messages);
  w.world.Get<UiCalls>().refresh_messages();
  EXPECT_TRUE(w.world.log().Contains("Refreshing messages: oMsg_Ctrl_Lobby"));
  EXPECT_EQ(Kind(TileWorld::Loader(tiles[0])->msg), "box0");
  EXPECT_EQ(ctrl->msg_list.Size(), 4u);
  // A base controller keeps nothing.
  auto* base = w.world.Create<oMsg_Ctrl>();
  EXPECT_EQ(base->msg_list.Size(), 0u);
}

TEST(Tiles, ACardWithoutAMessageOrLayoutStaysHidden) {
  struct Case {
    const char* name;
    eng::Value msg;
    bool loader;
    bool shown;
    const char* log;
  };
  // The action is a known one and only the layout number is not, so the layout alone has to keep
  // the card hidden.
  const eng::Value odd_layout = List({MSG_KEY_LAYOUT, 99, MSG_KEY_ACTION, MSG_ACTION_MORE_GAMES});
  const Case cases[] = {
      {"a message", msg_get_share(), true, true, nullptr},
      {"past the end of the list", KVL_NONE, true, false, "invalid msg"},
      {"an unknown layout", odd_layout, true, false, nullptr},
      {"no loader", msg_get_share(), false, false, "has no msg_loader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    auto* tile = w.world.Create<oTestTile>();
    if (c.loader) tile->create_msg_loader(0);
    // Leftovers of an earlier card, set by hand. The refresh must clear them even when it stops
    // early, or the next card would show the old number or stay display-only.
    tile->_number_text = "7";
    tile->display_only = true;
    tile->_value = List({1});
    tile->renderFn = [](oUI&) { return std::string("x"); };
    tile->refresh_layout(c.msg);
    EXPECT_EQ(tile->visible, c.shown);
    EXPECT_EQ(tile->made.size(), c.shown ? 1u : 0u);
    if (c.log) {
      EXPECT_TRUE(w.world.log().Contains(c.log));
    }
    // Whatever the outcome, the last card's fields are gone.
    EXPECT_EQ(tile->cleared, 1);
    EXPECT_FALSE(tile->_number_text.has_value());
    EXPECT_FALSE(tile->display_only);
    EXPECT_EQ(tile->_value.Size(), 0u);
    EXPECT_FALSE(tile->renderFn);
  }
}

TEST(Tiles, CardEmittersFollowActivation) {
  TileWorld w;
  auto* tile = w.world.Create<oTestTile>();
  tile->create_msg_loader(0);
  int made = 0;
  // Counts its own runs and makes one emitter each time, so the number of runs and the number of
  // living emitters can be told apart.
  tile->CreateCustomParticleObjs = [&](oPartEffectInterface& host) {
    ++made;
    host.create_particle_object(0, {0}, 10, 0, 1, 10, 10, 0, 0);
  };
  tile->OnUIStateChanged(UI_STATE_ACTIVE);
  tile->OnUIStateChanged(UI_STATE_ACTIVE);  // again: the old emitters go first
  // Two activations ran the hook twice but only one emitter lives, so the second run replaced the
  // first emitter and did not add to it.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(w.world.Count(oPartEmitter::StaticType()), 1);
  tile->OnUIStateChanged(UI_STATE_DEACTIVATING);
  EXPECT_EQ(w.world.Count(oPartEmitter::StaticType()), 0);
  // A new message drops the layout's emitter hook.
  tile->refresh_layout(msg_get_share());
  tile->OnUIStateChanged(UI_STATE_ACTIVE);
  // Still 2 after another activation: the refresh removed the hook, so the old layout's particles
  // do not appear on the new card.
  EXPECT_EQ(made, 2);
}

// One interstitial gift box (gift type 1) on a lobby tile, then a script of
// ad events and clicks.
enum Step {
  kLoadOk,
  kLoadFail,
  kLoadUsed,
  kClick,
  kClosed,
  kFailed,
  kRebindGold,  // the tile is bound to an ad gold gift
  kRebindFree,  // the tile is bound to a free message
  kNotLoaded,   // the ad client has none ready
};

TEST(Tiles, InterstitialGateFollowsTheAdAndPaysItsRequestOnce) {
  // A row's start, script and expected end. The ad can be answered in two ways: through
  // answer_in_request, while the show request is still running, or through a later step.
  struct Case {
    const char* name;
    bool loaded_at_bind;
    int answer_in_request;  // show event raised inside the request, -1 none
    std::vector<Step> steps;
    double box_claims;  // gift type 1 advanced
    double gold_claims;
    bool disabled;
    bool listens_to_shows;
    int shows;
  };
  // A claim takes a click that shows an ad and then a closed event: kClick, kClosed gives one
  // claim and one show. Once the request is settled the loader stops listening to show events, so
  // a second close finds nothing to pay. Only the row whose ad is still running at the end expects
  // listens_to_shows.
  const Case cases[] = {
      {"disabled until an ad loads", false, -1, {}, 0, 0, true, false, 0},
      {"enabled by the load", false, -1, {kLoadOk}, 0, 0, false, false, 0},
      {"disabled by a failed load", true, -1, {kLoadFail}, 0, 0, true, false, 0},
      {"disabled once its ad is used", true, -1, {kLoadUsed}, 0, 0, true, false, 0},
      {"closed ad pays the box", true, -1, {kClick, kClosed}, 1, 0, false, false, 1},
      {"failed ad pays nothing", true, -1, {kClick, kFailed, kClosed}, 0, 0, false, false, 1},
      {"click with no ad shows nothing", true, -1, {kNotLoaded, kClick}, 0, 0, true, false, 0},
      {"two closes pay once", true, -1, {kClick, kClosed, kClosed}, 1, 0, false, false, 1},
      {"a second click waits for the first ad",
       true,
       -1,
       {kClick, kClick, kClosed},
       1,
       0,
       false,
       false,
       1},
      {"a refresh during the ad pays what was asked",
       true,
       -1,
       {kClick, kRebindGold, kClosed},
       1,
       0,
       false,
       false,
       1},
      {"refused inside the request, a later ad pays nothing",
       true,
       EV_ADSHOW_INTERSTITIAL_FAILED,
       {kClick, kClosed},
       0,
       0,
       false,
       false,
       1},
      {"ads off grant inside the request pays once",
       true,
       EV_ADSHOW_INTERSTITIAL_CLOSED,
       {kClick, kClosed},
       1,
       0,
       false,
       false,
       1},
      {"still running while rebound to a free message",
       true,
       -1,
       {kClick, kRebindFree},
       0,
       0,
       false,
       true,
       1},
      {"a free message leaves the load gate",
       true,
       -1,
       {kRebindFree, kLoadFail},
       0,
       0,
       false,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    // Set before the message is loaded, because binding an ad message decides at once whether the
    // tile starts disabled.
    w.ads->interstitial_loaded = c.loaded_at_bind;
    if (c.answer_in_request >= 0) w.ads->answers = {c.answer_in_request};
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    oMsg_ui_loader* loader = TileWorld::Loader(tile);
    loader->load_msg(msg_get_gift_box(MSG_AD_INTERSTITIAL), 1);
    ASSERT_TRUE(loader->is_ad);
    // An ad message listens for load events as soon as it is bound. Show events are followed only
    // while an ad of its own is out.
    EXPECT_TRUE(w.Listens(oKVL_AdManager::StaticType(), loader));
    for (Step s : c.steps) {
      switch (s) {
        case kLoadOk:
          // The client's flag goes up before the event, so a handler that asks the client gets the
          // same answer as the event gives.
          w.ads->interstitial_loaded = true;
          w.RaiseLoad(EV_ADLOAD_INTERSTITIAL_LOADED);
          break;
        case kLoadFail:
          // The step leaves interstitial_loaded as it was, so the tile has to be disabled by the
          // event itself. The same goes for kLoadUsed.
          w.RaiseLoad(EV_ADLOAD_INTERSTITIAL_FAILED);
          break;
        case kLoadUsed:
          w.RaiseLoad(EV_ADLOAD_INTERSTITIAL_USED);
          break;
        case kClick:
          tile->ClickHandler(*tile);
          break;
        case kClosed:
          w.RaiseShow(EV_ADSHOW_INTERSTITIAL_CLOSED);
          break;
        case kFailed:
          w.RaiseShow(EV_ADSHOW_INTERSTITIAL_FAILED);
          break;
        case kRebindGold:
          // Gives the tile another gift while the first ad may still run. The claim has to stay
          // with the box that was clicked, which is why that row expects one box and no gold.
          loader->load_msg(msg_get_gift_gold(MSG_AD_INTERSTITIAL, GIFT_GOLD_AD), 1);
          break;
        case kRebindFree:
          loader->load_msg(msg_get_share(), 1);
          break;
        case kNotLoaded:
          // No event tells the tile that the ad is gone. The click has to find out by itself, show
          // nothing and disable the tile.
          w.ads->interstitial_loaded = false;
          break;
      }
    }
    EXPECT_EQ(w.GiftCount(GIFT_BOX_AD), c.box_claims);
    EXPECT_EQ(w.GiftCount(GIFT_GOLD_AD), c.gold_claims);
    EXPECT_EQ(tile->is_disabled, c.disabled);
    EXPECT_EQ(w.Listens(oKVL_Ads::StaticType(), loader), c.listens_to_shows);
    EXPECT_EQ(w.ads->shows, c.shows);
    // The window must be told that this gift was earned by an ad: gift_is_free is false here,
    // while the free box opens the same window with true. The amount is 1000 in both cases.
    if (c.box_claims > 0) {
      EXPECT_EQ(get_ui_cookie("gift_is_free"), eng::Value(false));
      EXPECT_EQ(get_ui_cookie("gift_gold_num"), eng::Value(1000));
      EXPECT_TRUE(ui_overlay_is_active("Gift_open"));
    }
  }
}

TEST(Tiles, RewardedGatePaysOnWatchedOnly) {
  // A rewarded ad pays on its watched event, and the closed or failed event ends the request. The
  // event lists allow several answers, both inside the show request and after it.
  struct Case {
    const char* name;
    bool loaded;
    std::vector<int> load_events;
    std::vector<int> in_request;  // show events raised inside the request
    std::vector<int> after;       // show events raised after it
    double claims;
    bool disabled;
    bool listens;
  };
  // Watched and then closed pays once, and closed alone pays nothing. After a watched event
  // without a close the loader still listens, yet a second watched event adds no claim, so payment
  // and listening end separately.
  const Case cases[] = {
      {"watched then closed",
       true,
       {},
       {},
       {EV_ADSHOW_REWARDED_WATCHED, EV_ADSHOW_REWARDED_CLOSED},
       1,
       false,
       false},
      {"closed unwatched", true, {}, {}, {EV_ADSHOW_REWARDED_CLOSED}, 0, false, false},
      {"failed",
       true,
       {},
       {},
       {EV_ADSHOW_REWARDED_FAILED, EV_ADSHOW_REWARDED_WATCHED},
       0,
       false,
       false},
      {"watched twice",
       true,
       {},
       {},
       {EV_ADSHOW_REWARDED_WATCHED, EV_ADSHOW_REWARDED_WATCHED},
       1,
       false,
       true},
      {"ads off grant inside the request",
       true,
       {},
       {EV_ADSHOW_REWARDED_WATCHED, EV_ADSHOW_REWARDED_CLOSED},
       {EV_ADSHOW_REWARDED_WATCHED},
       1,
       false,
       false},
      {"loaded later",
       false,
       {EV_ADLOAD_REWARDED_LOADED},
       {},
       {EV_ADSHOW_REWARDED_WATCHED},
       1,
       false,
       true},
      {"used up", true, {EV_ADLOAD_REWARDED_USED}, {}, {}, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    w.ads->rewarded_loaded = c.loaded;
    w.ads->answers = c.in_request;
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    oMsg_ui_loader* loader = TileWorld::Loader(tile);
    loader->load_msg(msg_get_gift_box(MSG_AD_REWARDED), 1);
    ASSERT_TRUE(loader->is_ad_30);
    EXPECT_EQ(tile->is_disabled, !c.loaded);
    for (int id : c.load_events) {
      // Keeps the client in step with the event: a loaded event sets the flag, and any other event
      // clears it.
      w.ads->rewarded_loaded = id == EV_ADLOAD_REWARDED_LOADED;
      w.RaiseLoad(id);
    }
    // A tile whose ad was used up is not clicked. Rows without load events, or whose last one was
    // a load, go on to ask for the ad.
    if (c.load_events.empty() || c.load_events.back() == EV_ADLOAD_REWARDED_LOADED)
      tile->ClickHandler(*tile);
    for (int id : c.after) w.RaiseShow(id);
    EXPECT_EQ(w.GiftCount(GIFT_BOX_AD), c.claims);
    EXPECT_EQ(tile->is_disabled, c.disabled);
    EXPECT_EQ(w.Listens(oKVL_Ads::StaticType(), loader), c.listens);
  }
}

TEST(Tiles, ActionsOpenTheirWindowsAndAdvanceTheirGift) {
  struct Case {
    const char* name;
    std::function<eng::Value()> msg;  // made on the device
    const char* window;               // the window made current, or nullptr
    int gift_type;                    // advanced by one, or -1
    std::function<void(TileWorld&)> check;
  };
  // Builds the check for a gold window. The inner lambda copies amount and source, because it runs
  // long after gold_is has returned.
  const auto gold_is = [](double amount, const char* source) {
    return [=](TileWorld& w) {
      EXPECT_EQ(w.gold->gold_num, amount);
      EXPECT_EQ(w.gold->gold_src, source);
    };
  };
  // The rows give the window a click opens and the gift type it uses up. Free booster 3 advances
  // GIFT_ITEM_FREE_BASE + 6 and not + 3, so the type is not simply the base plus the booster
  // number. Lottery, links and a running mission advance none.
  const Case cases[] = {
      {"free gift box", [] { return msg_get_gift_box(MSG_AD_NONE); }, "Gift_open", GIFT_BOX_FREE,
       [](TileWorld&) {
         EXPECT_EQ(get_ui_cookie("gift_is_free"), eng::Value(true));
         EXPECT_EQ(get_ui_cookie("gift_gold_num"), eng::Value(1000));
       }},
      {"free gold", [] { return msg_get_gift_gold(MSG_AD_NONE, GIFT_GOLD_FREE); }, "Gold",
       GIFT_GOLD_FREE, gold_is(100, "free gold")},
      {"free booster 3", [] { return msg_get_gift_item(3, MSG_AD_NONE); }, "ItemGet",
       GIFT_ITEM_FREE_BASE + 6,
       [](TileWorld&) { EXPECT_EQ(get_ui_cookie("itemget_idx"), eng::Value(3)); }},
      {"lottery", [] { return msg_get_ui_hint(0); }, "Lottery", -1, nullptr},
      {"no action: the icon's character page",
       [] {
         // With no action key in the message, a click falls back on the sprite, which is handed to
         // the character page in the c_spr cookie.
         return List({MSG_KEY_LAYOUT, MSG_LAYOUT_LINK, MSG_KEY_SPRITE, 1234});
       },
       nullptr, -1,
       [](TileWorld& w) {
         EXPECT_EQ(get_ui_cookie("c_spr"), eng::Value(1234));
         // The room change takes effect only when a frame runs, so the room is checked after one.
         w.world.RunFrame();
         EXPECT_EQ(w.world.room(), Character);
       }},
      {"more games", msg_get_moregame, nullptr, -1,
       [](TileWorld& w) { EXPECT_TRUE(w.world.log().Contains("more game!")); }},
      {"share", msg_get_share, nullptr, -1,
       [](TileWorld& w) {
         EXPECT_TRUE(w.world.log().Contains("share_game!"));
         EXPECT_TRUE(w.world.log().Contains("::: Share ::: https://"));
       }},
      {"a mission under way does nothing", [] { return msg_get_mission(1, false); }, nullptr, -1,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    TileWorld::Loader(tile)->load_msg(c.msg(), 1);
    // An ad message would wait for a show event after the click, and the checks below would then
    // run too early.
    ASSERT_FALSE(TileWorld::Loader(tile)->is_ad);
    tile->ClickHandler(*tile);
    if (c.window) {
      EXPECT_TRUE(ui_overlay_is_active(c.window));
    } else {
      EXPECT_FALSE(ui_overlay_is_active());
    }
    // Goes through all gift types, so a claim that moves the timer of another gift is caught as
    // well.
    for (int type = 0; type < kGiftTypes; ++type) {
      EXPECT_EQ(w.GiftCount(type), type == c.gift_type ? 1 : 0) << type;
    }
    if (c.check) c.check(w);
  }
}

TEST(Tiles, MissionRewardEndsTheMissionThenOpensItsWindow) {
  // The mission number picks the reward row, and ad_enabled can change how that reward is paid.
  // The window and the check describe the payment after one click.
  struct Case {
    const char* name;
    int mission;
    int reward_amount;  // replaces the row's amount; 0 keeps it
    bool ad_enabled;
    const char* window;
    std::function<void(TileWorld&)> check;
  };
  // With ads off, mission 6 pays its three boosters as 450 gold, which is 150 each, and the source
  // text begins with "premium". A negative amount stands for levels and not pieces: -2 raises
  // booster 0 to level 2 and tells the window 2.
  const Case cases[] = {
      {"gold", 0, 0, true, "Gold",
       [](TileWorld& w) {
         EXPECT_EQ(w.gold->gold_num, 400);
         EXPECT_EQ(w.gold->gold_src, "mission#0 reward");
       }},
      {"three of booster 1, ads off", 6, 0, false, "Gold",
       [](TileWorld& w) {
         EXPECT_EQ(w.gold->gold_num, 450);
         EXPECT_EQ(w.gold->gold_src, "premium mission#6 reward");
       }},
      {"three of booster 1", 6, 0, true, "ItemGet",
       [](TileWorld&) {
         EXPECT_EQ(get_ui_cookie("itemget_idx"), eng::Value(1));
         EXPECT_EQ(get_ui_cookie("itemget_num"), eng::Value(3));
       }},
      {"an upgrade of booster 0 by two", 4, -2, true, "ItemUpgrade",
       [](TileWorld&) {
         EXPECT_EQ(get_item_lvl(0), 2);
         EXPECT_EQ(get_ui_cookie("itemget_num"), eng::Value(2));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    set_ui_cookie("ad_enabled", c.ad_enabled);
    // Replaced before the mission is loaded and its message made, so both see the new amount.
    if (c.reward_amount != 0) {
      w.missions->ruq_missions[static_cast<std::size_t>(c.mission)].reward_amount = c.reward_amount;
    }
    // The second argument is the progress made. Passing the goal itself makes the mission complete
    // at once, without raising its events.
    w.missions->LoadMission(c.mission, w.missions->ruq_missions[c.mission].goal);
    ASSERT_TRUE(w.missions->IsMissionComplete());
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    TileWorld::Loader(tile)->load_msg(msg_get_mission(c.mission, true), 1);
    tile->ClickHandler(*tile);
    EXPECT_TRUE(ui_overlay_is_active(c.window));
    c.check(w);
    // The claim is spent before the window pays: the next mission waits.
    EXPECT_NE(w.missions->current_mission_id, c.mission);
    EXPECT_EQ(w.Record().Get("mission_count").AsNumber(), 1);
    // The same card again pays nothing.
    const double gold = w.gold->gold_num;
    // Closes the first reward window, so that an open window after the second click could only
    // come from a second payment.
    ui_go_back();
    tile->ClickHandler(*tile);
    EXPECT_FALSE(ui_overlay_is_active());
    EXPECT_EQ(w.gold->gold_num, gold);
    EXPECT_EQ(w.Record().Get("mission_count").AsNumber(), 1);
  }
}

TEST(Tiles, ReviewAsksThePlatformOnPhonesAndLogsItsAnswer) {
  struct Case {
    eng::OsType os;
    int reviews;
  };
  // The click is logged on all three systems, but only the two phone systems are asked for a
  // review; Linux expects 0.
  const Case cases[] = {
      {eng::OsType::kAndroid, 1}, {eng::OsType::kIos, 1}, {eng::OsType::kLinux, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::OsTypeName(c.os)));
    TileWorld w(c.os);
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    TileWorld::Loader(tile)->load_msg(msg_get_review(), 1);
    tile->ClickHandler(*tile);
    EXPECT_TRUE(w.world.log().Contains("review_game!"));
    EXPECT_EQ(w.reviews, c.reviews);
  }
  struct Answer {
    eng::Value data;
    const char* log;  // nullptr: nothing logged
  };
  // Leaves the success key out when the value is undefined. That makes the answer without a
  // result, which has to count as failed.
  const auto map = [](const char* type, eng::Value success) {
    eng::Value m = eng::Value::NewMap();
    m.Set("type", type);
    if (!success.IsUndefined()) m.Set("success", success);
    return m;
  };
  // Answers of another type are passed over silently, while a value that is not a map at all is
  // logged as an error.
  const Answer answers[] = {
      {map("MobileReview_Show", true), "MobileReview_Show success"},
      {map("MobileReview_Show", false), "MobileReview_Show failed"},
      {map("MobileReview_Show", {}), "MobileReview_Show failed"},
      {map("Other", true), nullptr},
      {eng::Value(3), "FATAL ERROR: "},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.data.ToString());
    TileWorld w(eng::OsType::kAndroid);
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    // Making the world and tile may have logged lines already. The row that expects silence needs
    // an empty log to start from.
    w.world.log().Clear();
    TileWorld::Loader(tile)->OnAsync(eng::AsyncKind::kSocial, a.data);
    if (a.log) {
      EXPECT_TRUE(w.world.log().Contains(a.log));
    } else {
      EXPECT_TRUE(w.world.log().lines().empty());
    }
  }
}

TEST(Tiles, AdPlacementNamesFollowTheRoomAndAction) {
  struct Case {
    int action;
    const char* name;
  };
  // The name joins the room, "_ad_" and a word for the action. A lottery action and no action at
  // all both give "unknown", so a name always comes back.
  const Case cases[] = {{MSG_ACTION_GIFT_BOX, "Lobby_ad_gift"},
                        {MSG_ACTION_GOLD_GIFT, "Lobby_ad_gold"},
                        {MSG_ACTION_ITEM_GIFT, "Lobby_ad_item"},
                        {MSG_ACTION_LOTTERY, "Lobby_ad_unknown"},
                        {KVL_NONE, "Lobby_ad_unknown"}};
  TileWorld w;
  auto* tile = w.world.Create<oTestTile>();
  tile->create_msg_loader(0);
  oMsg_ui_loader* loader = TileWorld::Loader(tile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loader->get_ad_msg_name(c.action), c.name);
  }
  loader->load_msg(msg_get_gift_item(2, MSG_AD_INTERSTITIAL), 1);
  // Loading an ad message adds a suffix for the kind of ad, "_i" for an interstitial, which
  // get_ad_msg_name alone does not give.
  EXPECT_EQ(loader->ad_msg_name, "Lobby_ad_item_i");
}

TEST(Tiles, ALoaderLeavesBothNamespacesWithItsRoom) {
  TileWorld w;
  oKVL_AdManager::StaticType();
  auto* tile = w.world.Create<oTestTile>();
  tile->create_msg_loader(0);
  oMsg_ui_loader* loader = TileWorld::Loader(tile);
  loader->load_msg(msg_get_gift_box(MSG_AD_INTERSTITIAL), 1);
  // The click starts an ad, which puts the loader on the show namespace too. Destroying it now
  // must take it off both lists while its request is still open, or a later event would be sent to
  // an object that is gone.
  tile->ClickHandler(*tile);
  ASSERT_TRUE(w.Listens(oKVL_Ads::StaticType(), loader));
  w.world.Destroy(loader);
  EXPECT_FALSE(w.Listens(oKVL_Ads::StaticType(), loader));
  EXPECT_FALSE(w.Listens(oKVL_AdManager::StaticType(), loader));
  // The tile is left without a loader: a refresh hides it.
  tile->refresh_layout(msg_get_share());
  EXPECT_FALSE(tile->visible);
}

// The claim is spent when the tile is clicked (mission ended, gift timer
// moved); leaving its window by the close button, which the back key
// clicks, must still pay it.
TEST(Tiles, NoClaimIsSpentWithoutItsPay) {
  // Separates the two halves of a claim: spent is checked right after the click, while coins and
  // item are what closing the window must then add.
  struct Case {
    const char* name;
    std::function<eng::Value(TileWorld&)> msg;
    const char* window;
    double coins;  // paid on close
    int item;      // booster paid one more, or -1
    std::function<bool(TileWorld&)> spent;
  };
  const Case cases[] = {
      {"mission gold",
       [](TileWorld& w) {
         w.missions->LoadMission(0, 10);
         return msg_get_mission(0, true);
       },
       "Gold", 400, -1, [](TileWorld& w) { return w.missions->current_mission_id != 0; }},
      {"free gift box", [](TileWorld&) { return msg_get_gift_box(MSG_AD_NONE); }, "Gift_open", 1000,
       -1, [](TileWorld& w) { return w.GiftCount(GIFT_BOX_FREE) == 1; }},
      {"free gold", [](TileWorld&) { return msg_get_gift_gold(MSG_AD_NONE, GIFT_GOLD_FREE); },
       "Gold", 100, -1, [](TileWorld& w) { return w.GiftCount(GIFT_GOLD_FREE) == 1; }},
      {"free booster", [](TileWorld&) { return msg_get_gift_item(3, MSG_AD_NONE); }, "ItemGet", 0,
       3, [](TileWorld& w) { return w.GiftCount(GIFT_ITEM_FREE_BASE + 6) == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    // Puts the real gold display in place of the world's own, because here the coins have to reach
    // the record. The cast is needed as w.gold is not held as an Instance. Nothing after this may
    // use w.gold.
    w.world.Destroy(dynamic_cast<eng::Instance*>(w.gold));
    w.world.CreateOnLayer<oGiftGold_display>(276, 200, "Gold");
    auto* get = w.world.CreateOnLayer<Btn_Green_Item_Get>(276, 300, "ItemGet");
    // Gives the button its room name, so that a lookup by name in the world finds it here as well.
    w.world.NameInstance(kItemGetButton, get->id());
    Btn_close* close = w.world.CreateOnLayer<Btn_close>(500, 30, c.window);
    auto* tile = w.world.Create<oTestTile>();
    tile->create_msg_loader(0);
    TileWorld::Loader(tile)->load_msg(c.msg(w), 1);
    // Read before the click, so the comparison after the close covers the whole claim: a payment
    // made at either moment counts, but one made twice shows up as too much.
    const double coins = w.Record().Get("coins").AsNumber();
    const double items = c.item >= 0 ? get_item_num(c.item) : 0;
    tile->ClickHandler(*tile);
    ASSERT_TRUE(ui_overlay_is_active(c.window));
    EXPECT_TRUE(c.spent(w));
    // The test never presses the collect button, so the payment has to come from leaving the
    // window.
    close->ClickHandler(*close);
    EXPECT_FALSE(ui_overlay_is_active());
    EXPECT_EQ(w.Record().Get("coins").AsNumber(), coins + c.coins);
    if (c.item >= 0) {
      EXPECT_EQ(get_item_num(c.item), items + 1);
    }
  }
}

TEST(Tiles, TheCardHostsShowThePagesFeed) {
  struct Case {
    const char* name;
    std::function<void(TileWorld&)> setup;
    bool game_over;
    std::vector<std::string> shown;  // "" for a hidden card; "ad" any ad gift
  };
  const Case cases[] = {
      {"fresh install lobby", [](TileWorld&) {}, false, {"msg_lottery_t", "ad", "ad", "ad"}},
      {"one message on the game-over page",
       [](TileWorld& w) {
         w.Record().Set("games_entered", 1);
         w.Record().Set("coins", 2500);
         w.ads->interstitial_loaded = false;
       },
       true,
       {"box0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    c.setup(w);
    // The record is set up and the controller made before the cards, so there is already a list to
    // bind when a card gets its loader.
    if (c.game_over) {
      w.world.Create<oMsg_Ctrl_Gameover>();
    } else {
      w.world.Create<oMsg_Ctrl_Lobby>();
    }
    std::vector<oMsg_card_host*> cards;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const eng::TypeInfo& type =
          c.game_over ? Btn_gameover::StaticType() : Btn_cover_96x96_with_loader::StaticType();
      auto* card = static_cast<oMsg_card_host*>(w.world.CreateOnLayer(type, 0, 0, "UI_Page"));
      // No refresh follows, so creating the loader has to bind the card to its position in the
      // list by itself.
      card->create_msg_loader(static_cast<int>(i));
      cards.push_back(card);
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
      SCOPED_TRACE(i);
      const std::string kind = Kind(cards[i]->msg);
      EXPECT_EQ(cards[i]->visible, !c.shown[i].empty());
      // A hidden card must not hold a layout either, since an invisible one would still be there
      // to update.
      EXPECT_EQ(cards[i]->olayout != nullptr, !c.shown[i].empty());
      if (c.shown[i] == "ad") {
        EXPECT_NE(kind.find("_ad"), std::string::npos) << kind;
      } else if (!c.shown[i].empty()) {
        EXPECT_EQ(kind, c.shown[i]);
      }
    }
    // The first card pays its message when clicked.
    if (c.game_over) {
      // Position 0 is the free box in the game-over row, so one click must open the gift window
      // and use up exactly one free box. The lobby row starts with a lottery card, which has no
      // gift to count.
      cards[0]->ClickHandler(*cards[0]);
      EXPECT_TRUE(ui_overlay_is_active("Gift_open"));
      EXPECT_EQ(w.GiftCount(GIFT_BOX_FREE), 1);
    }
  }
}

TEST(Tiles, TheGameOverPageBindsItsTwoCards) {
  struct Case {
    const char* name;
    std::function<void(TileWorld&)> setup;
    std::vector<std::string> shown;  // cards of positions 0 and 1; "" hidden
    double shift;                    // of the first card down, the button up
  };
  // The shift depends only on how many cards are shown. With two nothing moves; with one, the
  // first card goes down by 36 and the continue button up by 36 to close the gap.
  const Case cases[] = {
      {"two messages",
       [](TileWorld& w) { w.Record().Set("games_entered", 1); },
       {"box0", "msg_lottery_t"},
       0},
      {"one message",
       [](TileWorld& w) {
         w.Record().Set("games_entered", 1);
         w.Record().Set("coins", 2500);
         w.ads->interstitial_loaded = false;
       },
       {"box0", ""},
       36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileWorld w;
    c.setup(w);
    // Builds the room from the program's own room list, so the cards, their controller and their
    // names come from the room and are not placed by the test.
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    w.world.SetRooms(rooms);
    w.world.StartRoom(Game);
    auto* first = w.world.FindNamed<Btn_gameover>(kGameOverTile0);
    auto* second = w.world.FindNamed<Btn_gameover>(kGameOverTile1);
    // Both cards must exist, even when the second one is hidden, because the checks below read
    // them directly.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Kind(first->msg), c.shown[0]);
    EXPECT_EQ(second->visible, !c.shown[1].empty());
    EXPECT_EQ(Kind(second->msg), c.shown[1]);
    EXPECT_EQ(first->ui_offset_y, c.shift);
    EXPECT_EQ(w.world.FindNamed<oUI>(kGameOverContinue)->ui_offset_y, -c.shift);
  }
}

}  // namespace
