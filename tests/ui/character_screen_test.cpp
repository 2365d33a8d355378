/*
 * Drives the character screen through the headless UI device: a test builds a Screen, sets cookies
 * or the saved record if it needs them, starts a room, sends taps or keys, and reads back widgets,
 * room and record. Characters have two numbers here: the id used by the record and messages, and
 * the sprite number held by the carousel, the cookie and the session controller; Screen::Char
 * turns the first into the second. The cookies c_spr and c_filter_v carry the shown character and
 * filter from one visit to the next. Input and fades advance by frames, so the frame counts
 * between a step and its check matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "services/character_fn.h"
#include "services/data_ctrl_links.h"
#include "services/msg_fn.h"
#include "services/oMsg_ui_loader.h"
#include "services/progress_record.h"
#include "support/ui_device.h"
#include "ui/UI_Character_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/oScroll_sprites.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_list_48x48.h"

namespace {

// A device with the game's rooms, a saved record (characters 1-4 unlocked)
// and the session controller, whose own character is id 3.
struct Screen {
  // Room -1 keeps UiDevice from starting a room, so the data controller, the filled room list and
  // the session controller are all in place before a test starts the first one. The list set here
  // replaces the one UiDevice installed.
  Screen() : d(-1) {
    InstallDataCtrlLinks(d.world);
    d.world.Create<Data_Ctrl>();
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    gc = d.world.Create<Game_Ctrl>();
    gc->ChangeCharacter(Char(3));
  }
  // 45 frames at 1/60 s are 0.75 s, enough for the page's widgets to become active.
  void Enter(int room) {
    d.world.StartRoom(room);
    d.Run(45);
  }
  static int Char(int id) { return knet_player_spr_index(id); }
  oScroll_sprites* Carousel() { return d.world.FindNamed<oScroll_sprites>(kCharCarousel); }
  oUI* Named(const char* n) { return d.world.FindNamed<oUI>(n); }
  UI_Character_Ctrl* Ctrl() { return d.world.First<UI_Character_Ctrl>(); }
  // The assertion returns from this helper only; the calling test carries on after a missing
  // widget.
  void TapOn(oUI* u) {
    ASSERT_NE(u, nullptr);
    d.Tap(u->x + 6, u->y + 6);
  }
  // The filter value is also the index of its tab, so the filter constants and the tab names must
  // keep the same order.
  void TapFilter(int value) { TapOn(Named(kCharFilterTabs[value])); }
  // Ids start at 1, so the loop includes the count itself. Call it before entering the screen.
  void UnlockAll() {
    eng::Value all = eng::Value::NewArray();
    for (int id = 1; id <= get_all_char_count(); ++id) all.Push(static_cast<double>(id));
    progress_record().Set("char_unlocked", all);
  }
  // Needs the character room open, since the name widget is used without a null check; a widget
  // with no text key gives an empty string.
  std::string NameKey() { return Named(kCharName)->text_key.value_or(""); }

  UiDevice d;
  Game_Ctrl* gc = nullptr;
};

TEST(CharacterScreen, FromTheOwnSlotItShowsEveryCharacterOnTheOwnOne) {
  Screen s;
  // A character shown on an earlier visit is forgotten by the lobby.
  set_ui_cookie("c_spr", eng::Value(static_cast<double>(Screen::Char(40))));
  // Both cookies differ from what is expected below, so the checks on character 3 and the first
  // tab fail if the lobby leaves either in place.
  set_ui_cookie("c_filter_v", eng::Value(2.0));
  s.Enter(Lobby);
  s.TapOn(s.d.world.FindNamed<oUI>(kLobbySlots[0]));
  ASSERT_TRUE(s.d.RunUntilRoom(Character));
  s.d.Run(45);
  oScroll_sprites* c = s.Carousel();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sprite_list, get_char_spr_list_all());
  // The full list is the 4 unlocked and 64 locked characters of a fresh install.
  EXPECT_EQ(c->sprite_list_len, 68);
  EXPECT_EQ(c->get_curr_sprite_index(), Screen::Char(3));
  EXPECT_EQ(c->state, UI_STATE_ACTIVE);
  EXPECT_EQ(s.Ctrl()->filter_v, CHAR_FILTER_ALL);
  EXPECT_TRUE(static_cast<Btn_list_48x48*>(s.Named(kCharFilterTabs[0]))->pressed);
  EXPECT_EQ(s.NameKey(), s.d.world.graphics().SpriteName(Screen::Char(3)));
  EXPECT_TRUE(s.Named(kCharSelect)->visible);
  EXPECT_FALSE(s.Named(kCharEmptyText)->visible);
  // Three tabs, one segmented control centred on the canvas.
  for (const char* name : kCharFilterTabs) EXPECT_TRUE(s.Named(name)->visible);
  EXPECT_EQ(s.Named(kCharFilterTabs[1])->xstart - s.Named(kCharFilterTabs[0])->xstart, 48);
  // Back takes the fixed route to the lobby.
  s.d.Key(eng::kKeyBackspace);
  EXPECT_TRUE(s.d.RunUntilRoom(Lobby));
}

TEST(CharacterScreen, AMessagesCharacterActionOpensOnThatCharacterInTheAllFilter) {
  Screen s;
  s.Enter(Lobby);
  auto* loader = s.d.world.Create<oMsg_ui_loader>();
  loader->load_msg(msg_get_chracter_page(20), 1);
  // Calling the handler directly leaves out the tile and its tap. The own character is 3, so
  // landing on 20 shows that the message decided it.
  loader->MsgHandler();
  ASSERT_TRUE(s.d.RunUntilRoom(Character));
  s.d.Run(45);
  EXPECT_EQ(s.Carousel()->get_curr_sprite_index(), Screen::Char(20));
  EXPECT_EQ(s.Carousel()->sprite_list_len, 68);
  EXPECT_EQ(s.Ctrl()->filter_v, CHAR_FILTER_ALL);
  EXPECT_EQ(s.NameKey(), s.d.world.graphics().SpriteName(Screen::Char(20)));
  // Character 20 is locked: its name but no select button.
  EXPECT_TRUE(s.Named(kCharName)->visible);
  EXPECT_FALSE(s.Named(kCharSelect)->visible);
}

TEST(CharacterScreen, AnEmptyFilterShowsItsTextAndNoCharacter) {
  struct Case {
    const char* name;
    bool all_unlocked;
    int filter;
    int entries;
    const char* text;  // none: the empty-list text stays hidden
  };
  const Case cases[] = {
      {"locked, every character unlocked", true, CHAR_FILTER_LOCKED, 0, "iap_no_char_locked"},
      {"locked, a fresh install", false, CHAR_FILTER_LOCKED, 64, nullptr},
      {"unlocked, a fresh install", false, CHAR_FILTER_UNLOCKED, 4, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new device for each case, so the unlocks of the first do not reach the fresh installs
    // after it.
    Screen s;
    if (k.all_unlocked) s.UnlockAll();
    s.Enter(Character);
    s.TapFilter(k.filter);
    // Covers the old list fading out and the new one fading in.
    s.d.Run(60);
    oScroll_sprites* c = s.Carousel();
    EXPECT_EQ(c->sprite_list_len, k.entries);
    EXPECT_EQ(get_ui_cookie("c_filter_v").AsNumber(), k.filter);
    oUI* empty = s.Named(kCharEmptyText);
    EXPECT_EQ(empty->visible, k.text != nullptr);
    EXPECT_EQ(s.Named(kCharName)->visible, k.text == nullptr);
    if (k.text) {
      EXPECT_EQ(empty->text_key.value_or(""), k.text);
      EXPECT_FALSE(s.Named(kCharSelect)->visible);
      EXPECT_EQ(c->get_curr_sprite_index(), KVL_NONE);
    } else {
      // Both remaining cases have entries, but only the unlocked filter shows one that can be
      // selected.
      EXPECT_EQ(s.Named(kCharSelect)->visible, k.filter == CHAR_FILTER_UNLOCKED);
      EXPECT_EQ(c->sprite_list, get_character_spr_list(k.filter));
    }
  }
}

TEST(CharacterScreen, SpaceSelectsOnlyAnUnlockedCharacterWhoseButtonIsFullyShown) {
  struct Case {
    const char* name;
    int shown;      // the character the screen opens on
    int wait;       // frames after the room start before Space
    bool selected;  // it became the own character and the lobby opened
  };
  const Case cases[] = {
      {"unlocked, settled", 2, 45, true},
      {"locked, settled", 30, 45, false},
      {"unlocked, button still fading in", 2, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Screen s;
    set_ui_cookie("c_spr", eng::Value(static_cast<double>(Screen::Char(k.shown))));
    // Started directly rather than through Enter, whose 45 frames would let the button finish
    // fading in the last case.
    s.d.world.StartRoom(Character);
    s.d.Run(k.wait);
    s.d.Key(eng::kKeySpace);
    s.d.Run(3);
    EXPECT_EQ(s.d.world.room(), k.selected ? Lobby : Character);
    // A refused Space leaves the own character at 3, as Screen set it.
    EXPECT_EQ(s.gc->my_sprite, Screen::Char(k.selected ? k.shown : 3));
    if (k.selected) {
      EXPECT_EQ(progress_record().Get("char_id").AsNumber(), k.shown);
    }
  }
}

TEST(CharacterScreen, TwoQuickFilterChangesLoadTheLastAndItSurvivesAReturnButNotTheLobby) {
  Screen s;
  s.Enter(Character);
  // The tap takes just two frames, down and up, so it returns in the middle of the fade.
  s.TapFilter(CHAR_FILTER_UNLOCKED);
  // The carousel is still fading out when the second tab is pressed.
  ASSERT_EQ(s.Carousel()->state, UI_STATE_DEACTIVATING);
  s.TapFilter(CHAR_FILTER_LOCKED);
  s.d.Run(60);
  oScroll_sprites* c = s.Carousel();
  EXPECT_EQ(s.Ctrl()->filter_v, CHAR_FILTER_LOCKED);
  EXPECT_EQ(c->sprite_list, get_character_spr_list(CHAR_FILTER_LOCKED));
  EXPECT_EQ(c->state, UI_STATE_ACTIVE);
  // State and visibility are separate: under the locked filter the select button and the empty
  // text are hidden, yet they too must end active and not stay stuck in the interrupted fade.
  for (const char* name : {kCharName, kCharSelect, kCharEmptyText})
    EXPECT_EQ(s.Named(name)->state, UI_STATE_ACTIVE) << name;
  // Kept as a number to compare with the carousel found anew after the room changes.
  const int last = c->get_curr_sprite_index();

  // Back from elsewhere (not the lobby): the same filter on the same character.
  s.Enter(Setting);
  s.Enter(Character);
  EXPECT_EQ(s.Ctrl()->filter_v, CHAR_FILTER_LOCKED);
  EXPECT_EQ(s.Carousel()->get_curr_sprite_index(), last);
  // Through the lobby: all characters again, on the own one.
  s.Enter(Lobby);
  s.Enter(Character);
  EXPECT_EQ(s.Ctrl()->filter_v, CHAR_FILTER_ALL);
  EXPECT_EQ(s.Carousel()->get_curr_sprite_index(), Screen::Char(3));
}

}  // namespace
