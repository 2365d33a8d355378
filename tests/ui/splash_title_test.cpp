/*
 * Runs the app's opening rooms, from Init through the splash to the title and on to the lobby, and
 * checks their timing, input and widgets. The helper struct builds the world with headless audio
 * and replaces the privacy, analytics and ad links by functions that log their calls in order. The
 * splash ends by time or by input and opens Privacy or Cover, depending on whether privacy was
 * asked. The title then lets the player go on once its data is ready, which a phone with an
 * unsynced cloud copy delays by about five seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/art_effects.h"
#include "core/audio_fn.h"
#include "core/rooms.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/keys.h"
#include "services/cover_fn.h"
#include "services/data_ctrl_links.h"
#include "services/oKVL_GameServicesManager.h"
#include "support/ui_device.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"
#include "ui/screen_links.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/oCoverRainbow.h"
#include "widgets/oCoverSticker.h"

namespace {

// A phone's game services whose cloud copy is not in sync yet.
class oOutOfSyncGS : public oKVL_GameServicesManager {
  ENG_OBJECT(oOutOfSyncGS, oKVL_GameServicesManager)
 public:
  bool IsCloudSaveSupported() override { return true; }
  bool IsCloudSaveInSync() override { return in_sync; }
  // Stays false in these tests, so the title can become ready through its time limit alone.
  bool in_sync = false;
};
ENG_REGISTER(oOutOfSyncGS);

// A device that starts as the app does: Init, Overlays, then the splash.
struct Screens {
  explicit Screens(eng::OsType os = eng::OsType::kLinux) : d(-1, os) {
    auto a = std::make_unique<eng::HeadlessAudio>();
    // The world takes ownership in the next statement; this plain pointer is kept to ask which
    // clips are playing.
    audio = a.get();
    d.world.set_audio(std::move(a));
    audio_init();
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    ScreenLinks& links = d.world.Get<ScreenLinks>();
    // Reads the member when called, not now, so a test may still set privacy_asked after
    // construction, before the splash asks.
    links.isPrivacyAsked = [this] { return privacy_asked; };
    links.GetPrivacyData = [this](int slot) {
      calls.push_back("get " + std::to_string(slot));
      return 1.0;
    };
    links.SetPrivacyData = [this](int slot, double) {
      calls.push_back("set " + std::to_string(slot));
    };
    links.InitAnalytics = [this] { calls.push_back("analytics"); };
    links.InitAds = [this] { calls.push_back("ads"); };
    // Comes last, because the rooms, the audio and the links must be in place before the first
    // room runs.
    d.world.StartRoom(Init);
  }
  bool Clicking() { return audio->IsClipPlaying(sfx_entry(SFX_CLICK)->clip); }
  void Space() { d.Key(eng::kKeySpace); }
  // A tap on nothing: the corner of the screen.
  void TapNothing() { d.Tap(2, 2); }

  UiDevice d;
  eng::HeadlessAudio* audio = nullptr;
  bool privacy_asked = false;
  std::vector<std::string> calls;
};

TEST(Splash, TheLogoStaysTwoSecondsThenThePrivacyScreenOnAFirstRun) {
  Screens s;
  ASSERT_TRUE(s.d.RunUntilRoom(Kavel));
  EXPECT_TRUE(s.audio->IsClipPlaying(sfx_entry(SFX_LOGO)->clip));
  s.d.Run(3);
  oUI* logo = s.d.world.FindNamed<oUI>(kKavelLogo);
  ASSERT_NE(logo, nullptr);
  EXPECT_NE(logo->state, UI_STATE_HIDDEN);
  // With the three frames before, 103 frames or about 1.7 seconds: the logo must not have begun to
  // fade by itself.
  s.d.Run(100);  // under two seconds in all
  EXPECT_EQ(s.d.world.room(), Kavel);
  EXPECT_FALSE(s.d.world.First<UI_Kavel_Ctrl>()->isFadeout);
  // Two seconds are 120 frames and the fade takes about 36 more, some 156 in all, within the 103 +
  // 90 allowed here.
  ASSERT_TRUE(s.d.RunUntilRoom(Privacy, 90));
  EXPECT_TRUE(s.calls.empty()) << "the privacy screen starts analytics and ads itself";
}

TEST(Splash, WithPrivacyChosenTheChoicesAreReappliedAndTheTitleOpens) {
  Screens s;
  s.privacy_asked = true;
  ASSERT_TRUE(s.d.RunUntilRoom(Cover, 300));
  // Comparing the whole log fixes the order too: both privacy slots are read and written back
  // before analytics and ads start.
  EXPECT_EQ(s.calls,
            (std::vector<std::string>{"get 0", "set 0", "get 1", "set 1", "analytics", "ads"}));
}

TEST(Splash, ATapOrSpaceEndsItAtOnceAndASecondOnlyClicks) {
  struct Case {
    const char* name;
    bool space;
  };
  const Case cases[] = {{"a tap on nothing", false}, {"space", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screens s;
    s.privacy_asked = true;
    ASSERT_TRUE(s.d.RunUntilRoom(Kavel));
    // Well under the two seconds, so a fade-out seen after the input comes from the input and not
    // from the clock.
    s.d.Run(40);  // the logo has popped in
    c.space ? s.Space() : s.TapNothing();
    auto* ctrl = s.d.world.First<UI_Kavel_Ctrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->isFadeout);
    EXPECT_TRUE(s.Clicking());
    // Long enough for the click to end, yet shorter than the fade of about 36 frames, so the
    // second input still meets the splash.
    s.d.Run(20);  // the click is over
    EXPECT_FALSE(s.Clicking());
    c.space ? s.Space() : s.TapNothing();
    EXPECT_TRUE(s.Clicking()) << "every such tap clicks";
    ASSERT_TRUE(s.d.RunUntilRoom(Cover, 60)) << "about 0.6 s after the fade-out began";
    // Half a second more in the title would bring out a second, late room change, which would also
    // log "ads" again.
    s.d.Run(30);
    EXPECT_EQ(s.d.world.room(), Cover);
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "ads"), 1) << "one room change only";
  }
}

TEST(Splash, AFadeOutBeforeTheLogoShowsStillEndsIt) {
  Screens s;
  ASSERT_TRUE(s.d.RunUntilRoom(Kavel));
  // The very first frame of the room, before the page set-up.
  s.d.world.First<UI_Kavel_Ctrl>()->Fadeout();
  oUI* logo = s.d.world.FindNamed<oUI>(kKavelLogo);
  bool shown = false;
  for (int k = 0; k < 60 && s.d.world.room() == Kavel; ++k) {
    s.d.Run();
    // The room is tested first because the logo belongs to the splash; once the room has changed,
    // its pointer must not be read.
    if (s.d.world.room() == Kavel && logo->state != UI_STATE_HIDDEN) shown = true;
  }
  EXPECT_EQ(s.d.world.room(), Privacy);
  EXPECT_FALSE(shown) << "the page set-up after the fade-out does not show it again";
}

TEST(Title, ReadyAtOnceOnADesktopAndAfterFiveSecondsOnAPhoneOutOfSync) {
  struct Case {
    const char* name;
    eng::OsType os;
    bool out_of_sync;
    int ready_after_frames;  // at most
  };
  const Case cases[] = {{"desktop", eng::OsType::kLinux, false, 2},
                        {"a phone in sync", eng::OsType::kAndroid, false, 2},
                        {"a phone out of sync", eng::OsType::kAndroid, true, 5 * 60 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screens s(c.os);
    s.privacy_asked = true;
    // Created before the title opens, so that the title finds it there. The other phone case has
    // no such service and must be ready at once.
    if (c.out_of_sync) s.d.world.Create<oOutOfSyncGS>();
    ASSERT_TRUE(s.d.RunUntilRoom(Cover, 300));
    s.d.Run(2);
    oUI* start = s.d.world.FindNamed<oUI>(kCoverStartImage);
    oUI* loading = s.d.world.FindNamed<oUI>(kCoverLoading);
    if (c.out_of_sync) {
      EXPECT_EQ(start->state, UI_STATE_HIDDEN);
      EXPECT_NE(loading->state, UI_STATE_HIDDEN);
      s.TapNothing();
      s.Space();
      EXPECT_FALSE(s.Clicking()) << "a tap while loading does nothing and plays nothing";
      EXPECT_EQ(s.d.world.room(), Cover);
      // 302 - 4 - 6 = 292 frames, which keeps the wait just short of five seconds. Together with
      // the 2 before the taps and the 10 after, that makes 304, past the limit even without the
      // taps' own frames.
      s.d.Run(c.ready_after_frames - 4 - 6);
      EXPECT_FALSE(get_ui_cookie("data_ready").AsBool());
      s.d.Run(10);
    }
    EXPECT_TRUE(get_ui_cookie("data_ready").AsBool());
    // Leaves time for the loading sign to go and the start image to become fully active.
    s.d.Run(40);
    EXPECT_EQ(start->state, UI_STATE_ACTIVE);
    EXPECT_EQ(loading->state, UI_STATE_HIDDEN);
    s.TapNothing();
    EXPECT_TRUE(s.Clicking());
    ASSERT_TRUE(s.d.RunUntilRoom(Lobby));
  }
}

TEST(Title, BackFromTheLobbyTheFirstTapGoesOnAtOnce) {
  Screens s(eng::OsType::kAndroid);
  s.privacy_asked = true;
  s.d.world.Create<oOutOfSyncGS>();
  ASSERT_TRUE(s.d.RunUntilRoom(Cover, 300));
  // Waits out the five seconds on the first visit, so the title is ready by its time limit.
  s.d.Run(5 * 60 + 10);
  s.Space();
  ASSERT_TRUE(s.d.RunUntilRoom(Lobby));
  ui_go_back();
  ASSERT_TRUE(s.d.RunUntilRoom(Cover));
  // One frame, far from another five seconds. The cloud copy is still out of sync, so the
  // readiness must have been kept from the first visit.
  s.d.Run(1);
  s.Space();
  EXPECT_TRUE(s.d.RunUntilRoom(Lobby));
}

TEST(Title, TheCelebrationRunsOnlyWithEveryLetterCollected) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "all five letters" : "four letters");
    Screens s;
    s.privacy_asked = true;
    InstallDataCtrlLinks(s.d.world);
    s.d.world.Create<Data_Ctrl>();
    // Marks four or five letters in a row from COVER_LETTER_0 before the title opens; the check
    // after it confirms that just the full set counts as collected.
    for (int k = COVER_LETTER_0; k < COVER_LETTER_0 + (all ? 5 : 4); ++k) SetCoverData(k, 1);
    ASSERT_EQ(IsWordsAllCollected(), all);
    ASSERT_TRUE(s.d.RunUntilRoom(Cover, 300));
    s.d.Run(3);
    EXPECT_EQ(s.d.world.FindNamed<oUI>(kCoverCelebration)->state != UI_STATE_HIDDEN, all);
    int cycling = 0, rainbows = 0;
    s.d.world.ForEach<oCoverRainbow>([&](oCoverRainbow* r) {
      ++rainbows;
      // Adds 1 for a running animation. All six rainbow pieces exist either way, and they cycle
      // together or not at all.
      cycling += r->is_anim_active;
    });
    EXPECT_EQ(rainbows, 6);
    EXPECT_EQ(cycling, all ? 6 : 0);
  }
}

TEST(Title, TheWidgetTable) {
  Screens s;
  s.privacy_asked = true;
  ASSERT_TRUE(s.d.RunUntilRoom(Cover, 300));
  std::vector<int> letters, enemies, chars;
  int blocks[9] = {};
  // Sorts the stickers into four groups: two by type name, the rest by scale, where exactly 0.5
  // marks a block. Blocks are counted by ref, which must be 0 to 8 here because it indexes the
  // nine counters; the others keep the order in which they are visited, and that order is part of
  // the check.
  s.d.world.ForEach<oCoverSticker>([&](oCoverSticker* st) {
    if (st->type().name == "oCoverStickWord")
      letters.push_back(st->ref);
    else if (st->type().name == "oCoverSticker2")
      chars.push_back(st->ref);
    else if (st->image_xscale == 0.5)
      ++blocks[st->ref];
    else
      enemies.push_back(st->ref);
  });
  EXPECT_EQ(letters, (std::vector<int>{9, 10, 11, 12, 13}));
  EXPECT_EQ(enemies, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(chars, (std::vector<int>{19, 20, 18, 17, 16, 21, 15, 14, 22, 23}));
  const int expect_blocks[9] = {5, 2, 2, 4, 4, 3, 7, 2, 2};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(blocks[k], expect_blocks[k]) << k;
  std::vector<int> segments;
  // Turns the sprite into a segment number counted from 1, so the first rainbow sprite gives 1.
  s.d.world.ForEach<oCoverRainbow>(
      [&](oCoverRainbow* r) { segments.push_back(r->sprite_index - art::kRainbowFirst + 1); });
  EXPECT_EQ(segments, (std::vector<int>{1, 2, 3, 2, 1, 3}));
  // Without this flag the test would pass when no widget carries the version text, as the checks
  // inside the loop would not run.
  bool version = false;
  s.d.world.ForEach<oUI>([&](oUI* u) {
    // _text is optional, and a widget without text compares unequal, so it needs no check of its
    // own.
    if (u->_text == std::optional<std::string>(kCoverVersion)) {
      version = true;
      EXPECT_EQ(u->_lang, 0);
      EXPECT_EQ(u->anchor, 2);
    }
  });
  EXPECT_TRUE(version);
}

}  // namespace
