/*
 * Drives the co-op pages on a simulated device and checks what their widgets hold and which
 * requests they send. The Coop fixture answers the pages' link callbacks from plain fields and
 * records the join, restart and leave calls. A test therefore sets fields, enters a room, runs
 * frames, taps or presses a key, and then reads widgets or counters. The callbacks read the fields
 * when called, so a field changed after Enter shows once the page asks again, which several tests
 * bring about with ScreenRefresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "support/ui_device.h"
#include "ui/Btn_player_add.h"
#include "ui/Btn_player_group.h"
#include "ui/coop_links.h"
#include "ui/coop_rooms.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/generic_displays.h"

namespace {

struct Coop {
  // The lambdas hold this and read the members at call time, so a Coop has to stay where it was
  // built. The links are set before a test can start a room, because the join page already calls
  // RestartDiscovery on entry.
  Coop() : d(-1) {
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    CoopLinks& l = d.world.Get<CoopLinks>();
    l.team_sprites = [this] { return team; };
    l.host_ip = [this] { return host; };
    l.server_candidates = [this] { return hosts; };
    l.server_team_sprites = [this] { return scanned; };
    l.JoinServer = [this](const std::string& ip) { joins.push_back(ip); };
    l.RestartDiscovery = [this] { ++restarts; };
    l.SendLeave = [this] { ++leaves; };
  }
  // At the 60 frames a second the wifi test counts with, 45 frames are 0.75 s, longer than the 0.6
  // s fade measured there.
  void Enter(int room) {
    d.world.StartRoom(room);
    d.Run(45);
  }
  // The tap lands 4 units inside the widget's corner. ASSERT_NE leaves this helper alone, so the
  // calling test runs on with the failure recorded.
  void TapOn(oUI* u) {
    ASSERT_NE(u, nullptr);
    d.Tap(u->x + 4, u->y + 4);
  }
  oUI* Named(const char* name) { return d.world.FindNamed<oUI>(name); }
  int Char(int id) { return knet_player_spr_index(id); }

  UiDevice d;
  std::vector<int> team;
  std::string host;
  std::vector<CoopHost> hosts;
  std::vector<int> scanned;
  std::vector<std::string> joins;
  int restarts = 0, leaves = 0;
};

// The rows share one list, so each starts from the entries the row before left and their order
// matters. In the fourth row the input is .3 then .2 but the result is .2 then .3: the host that
// stays keeps its place and the new one goes to the end.
TEST(CoopHostList, UpdatesTakeOneToFourHostsOfEqualLists) {
  struct Case {
    const char* name;
    std::vector<std::string> ips;
    std::vector<std::vector<int>> sprites;
    std::vector<std::string> expect;  // the entries afterwards, in order
  };
  const Case cases[] = {
      {"no host changes nothing", {}, {}, {}},
      {"two hosts", {"10.0.0.1", "10.0.0.2"}, {{1}, {2, 3}}, {"10.0.0.1", "10.0.0.2"}},
      {"lists of unequal length change nothing",
       {"10.0.0.9"},
       {{1}, {2}},
       {"10.0.0.1", "10.0.0.2"}},
      {"one stays, one goes, one comes",
       {"10.0.0.3", "10.0.0.2"},
       {{4}, {5}},
       {"10.0.0.2", "10.0.0.3"}},
      {"four hosts in view", {"a", "b", "c", "d"}, {{1}, {1}, {1}, {1}}, {"a", "b", "c", "d"}},
      {"five change nothing",
       {"a", "b", "c", "d", "e"},
       {{1}, {1}, {1}, {1}, {1}},
       {"a", "b", "c", "d"}},
      {"zero hosts again changes nothing", {}, {}, {"a", "b", "c", "d"}},
  };
  Coop c;
  c.Enter(Coop_join);
  auto* list = c.d.world.FindNamed<Btn_player_group_ctrl>(kCoopHostList);
  ASSERT_NE(list, nullptr);
  oUI* label = c.d.world.Find<oUI>(list->empty_label);
  EXPECT_TRUE(label->visible);
  ASSERT_TRUE(label->text_key.has_value());
  EXPECT_EQ(*label->text_key, "coop_searching") << "the page looks; no host is waited for yet";
  eng::InstanceId kept = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    list->update_gp_btn(k.ips, k.sprites);
    c.d.Run(2);
    std::vector<std::string> now;
    for (std::size_t i = 0; i < list->gp_btns.size(); ++i) {
      auto* b = c.d.world.Find<Btn_player_group>(list->gp_btns[i]);
      ASSERT_NE(b, nullptr);
      now.push_back(*b->ip);
      EXPECT_EQ(b->ystart, list->ystart + (list->height + 10) * i);
      if (*b->ip == "10.0.0.2" && kept == 0) kept = b->id();
      if (*b->ip == "10.0.0.2") {
        EXPECT_EQ(b->id(), kept) << "a host that stays keeps its entry";
      }
    }
    EXPECT_EQ(now, k.expect);
    // The label follows the entries, not the last input: the final row passes no hosts, yet four
    // entries remain and the label stays hidden.
    EXPECT_EQ(label->visible, now.empty());
  }
  // The entries a to d are only a few frames old after the table, at two frames a row. The extra
  // 40 let the first one finish activating.
  c.d.Run(40);
  auto* first = c.d.world.Find<Btn_player_group>(list->gp_btns[0]);
  EXPECT_EQ(first->state, UI_STATE_ACTIVE);
}

TEST(CoopHostList, ARefreshPassesTheFirstFourHostsFound) {
  // No update_gp_btn call is made here: entering the page has to fill the list from
  // server_candidates. Tapping the second of two hosts shows that an entry joins its own address
  // and not simply the first.
  Coop c;
  c.hosts = {{"10.0.0.1", {1}}, {"10.0.0.2", {2}}};
  c.Enter(Coop_join);
  EXPECT_EQ(c.restarts, 1);
  auto* list = c.d.world.FindNamed<Btn_player_group_ctrl>(kCoopHostList);
  ASSERT_EQ(list->gp_btns.size(), 2u);
  c.TapOn(c.d.world.Find<oUI>(list->gp_btns[1]));
  EXPECT_EQ(c.joins, std::vector<std::string>{"10.0.0.2"});
}

TEST(CoopPill, AShortTeamStaysCentredAndForeignNumbersDrawAsTheFirstCharacter) {
  struct Case {
    const char* name;
    bool display_only;
    std::vector<int> sprites;
    int slots;
  };
  const Case cases[] = {
      {"a team of two waiting", true, {3, 4}, 2},
      {"a full team", true, {1, 2, 3, 4}, 4},
      {"more than four from a peer", true, {1, 2, 3, 4, 5, 6}, 4},
      {"nothing yet", true, {}, 1},
      {"a host entry always has four", false, {7}, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Coop c;
    c.Enter(Coop_wait);
    auto* pill = c.d.world.Create<Btn_player_group>(100, 150);
    pill->display_only = k.display_only;
    // Read before any frame runs, since the pill moves its own xstart once it knows its team.
    const double x0 = pill->xstart;
    for (int id : k.sprites) pill->player_sprites.push_back(c.Char(id));
    c.d.Run(2);
    EXPECT_EQ(pill->list_length, k.slots);
    // Half the width of the missing slots, at 72 a slot, is added on the left. A team of two moves
    // by (4 - 2) * 72 / 2 = 72, an empty one keeps one slot and moves by 108, and four or more do
    // not move.
    EXPECT_EQ(pill->xstart, x0 + (4 - k.slots) * 72 / 2.0);
  }
  Coop c;
  // Numbers outside the sprite table fall back to its first entry, while one from the table comes
  // back unchanged.
  EXPECT_EQ(coop_safe_sprite(-77), knet_player_sprites()[0]);
  EXPECT_EQ(coop_safe_sprite(12345), knet_player_sprites()[0]);
  EXPECT_EQ(coop_safe_sprite(knet_player_sprites()[5]), knet_player_sprites()[5]);
}

TEST(CoopWait, ThePillShowsTheHostFoundOrTheScannedTeamAndBackLeaves) {
  Coop c;
  c.host = "10.0.0.7";
  c.scanned = {c.Char(3), c.Char(4)};
  c.Enter(Coop_wait);
  auto* pill = c.d.world.FindNamed<Btn_player_group>(kCoopWaitPill);
  EXPECT_EQ(pill->player_sprites, c.scanned);
  EXPECT_EQ(*pill->ip, "10.0.0.7");
  // Until discovery lists the host, the pill shows the scanned team. Once an entry with the same
  // address exists, that entry's team replaces it at the next refresh.
  c.hosts = {{"10.0.0.7", {c.Char(9)}}};
  c.d.ui->ScreenRefresh();
  EXPECT_EQ(pill->player_sprites, std::vector<int>{c.Char(9)});
  c.d.Key(eng::kKeyBackspace);
  EXPECT_EQ(c.leaves, 1);
  EXPECT_TRUE(c.d.RunUntilRoom(Lobby, 5));
}

TEST(CoopScreens, TheNoticeAndStartPagesLeadOn) {
  struct Case {
    const char* name;
    int from;
    std::vector<int> team;
    const char* tap;  // none: space
    int expect;
  };
  const Case cases[] = {
      {"notice alone", Coop_notice, {}, kCoopNoticeConfirm, Coop_start},
      {"notice by space", Coop_notice, {}, nullptr, Coop_start},
      {"notice in a team", Coop_notice, {1, 2}, kCoopNoticeConfirm, Coop_invite},
      {"found hosts", Coop_start, {}, kCoopStartFound, Coop_join},
      {"join code", Coop_start, {}, kCoopStartCode, Coop_qrcode},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Coop c;
    // The team is filled before Enter so the page has it from its first frame. On the notice page
    // it decides the way on: a team of two leads to the invite page, an empty one to the start
    // page.
    for (int id : k.team) c.team.push_back(c.Char(id));
    c.Enter(k.from);
    if (k.tap)
      c.TapOn(c.Named(k.tap));
    else
      c.d.Key(eng::kKeySpace);
    EXPECT_TRUE(c.d.RunUntilRoom(k.expect, 5));
  }
}

TEST(CoopScreens, TheNoticesWifiPictureFadesInAMomentAfterThePage) {
  Coop c;
  // Enter is not used because its 45 frames would run past the start of the fade unwatched.
  c.d.world.StartRoom(Coop_notice);
  // Seconds at which it starts to show, first has some alpha, is fully shown.
  double starts = -1, visible = -1, shown = -1;
  oImg_Wifi* wifi = nullptr;
  // One frame at a time for at most two seconds, stopping once the picture is fully shown.
  for (int f = 1; f <= 120 && shown < 0; ++f) {
    c.d.Run();
    wifi = c.d.world.First<oImg_Wifi>();
    ASSERT_NE(wifi, nullptr);
    const double t = f / 60.0;
    if (starts < 0 && wifi->state == UI_STATE_ACTIVATING) starts = t;
    if (visible < 0 && wifi->image_alpha > 0) visible = t;
    if (shown < 0 && wifi->state == UI_STATE_ACTIVE) shown = t;
    // Faded in place: it never slides.
    if (wifi->state != UI_STATE_HIDDEN) {
      EXPECT_EQ(wifi->x, wifi->active_pos[0]);
      EXPECT_EQ(wifi->y, wifi->active_pos[1]);
    }
  }
  EXPECT_TRUE(wifi->display_only);
  EXPECT_EQ(wifi->width, 190);
  EXPECT_EQ(wifi->height, 60);
  ASSERT_GE(starts, 0);
  // Opacity begins 0.3 s after activation starts and is complete at 0.6 s. The tolerance of 0.05 s
  // is three frames. A moment that never came stays at -1 and fails here.
  EXPECT_NEAR(visible - starts, 0.3, 0.05);
  EXPECT_NEAR(shown - starts, 0.6, 0.05);
}

TEST(CoopStart, TheFoundHostsCountFollowsDiscovery) {
  Coop c;
  c.Enter(Coop_start);
  auto* found = c.d.world.FindNamed<Btn_Blue_200x80>(kCoopStartFound);
  EXPECT_EQ(found->_player_found_no, 0);
  c.hosts = {{"a", {1}}, {"b", {1}}};
  // The count is expected to change with a refresh, and to go down as well as up.
  c.d.ui->ScreenRefresh();
  EXPECT_EQ(found->_player_found_no, 2);
  c.hosts.pop_back();
  c.d.ui->ScreenRefresh();
  EXPECT_EQ(found->_player_found_no, 1);
  // The join-code button looks the same and counts nothing.
  c.d.Run(2);
  auto* code = c.d.world.FindNamed<Btn_Blue_200x80>(kCoopStartCode);
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(code->_text.has_value());
  EXPECT_EQ(*code->_text, l10n_get_string(0, "coop_qr").AsText());
  ASSERT_TRUE(found->_text.has_value());
  EXPECT_EQ(*found->_text, l10n_get_string(0, "coop_auto").AsText() + " : 1");
}

TEST(TeamSlot, AnotherPlayersSlotTakesNoTaps) {
  struct Case {
    const char* name;
    int slot;
    bool occupied;
    bool clickable;
  };
  const Case cases[] = {
      {"empty", 2, false, true}, {"the own slot", 0, true, true}, {"another's", 1, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Coop c;
    c.Enter(Lobby);
    c.d.world.Create<Game_Ctrl>();
    auto* slot = c.d.world.Create<Btn_player_add>(100, 100);
    slot->player_no = k.slot;
    // KVL_NONE marks an empty slot. Slot and sprite are set before the first frame, since
    // display_only, the flag that refuses taps, is read after that frame.
    slot->player_sprite = k.occupied ? c.Char(5) : KVL_NONE;
    c.d.Run();
    EXPECT_EQ(!slot->display_only, k.clickable);
  }
}

}  // namespace
