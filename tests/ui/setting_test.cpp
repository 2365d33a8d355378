/*
 * Opens the settings and language screens in a world with its own save directory and checks what a
 * tap changes, stores and leads to. The helper struct builds that world, with an ad service that
 * records volumes in place of the usual one. A test enters a room, taps widgets by name, then
 * reads the audio state, the game data, the recorded volumes or the current room. Whether a save
 * happened is judged by the save file being there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/audio_fn.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "services/data_ctrl_links.h"
#include "services/kvl_ads_fn.h"
#include "services/oKVL_Ads.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/setting_rooms.h"
#include "ui/ui_names.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"

namespace {

class oVolumeAds : public oKVL_Ads {
  ENG_OBJECT(oVolumeAds, oKVL_Ads)
 public:
  // Does not call the base class, so the volume is recorded and goes no further.
  void SetAppVolume(double v) override { volumes.push_back(v); }
  std::vector<double> volumes;
};
ENG_REGISTER(oVolumeAds);

struct Settings {
  Settings() : d(-1) {
    // The directory is set before Data_Ctrl exists, so the save file belongs to this test's
    // temporary directory from the start.
    d.world.set_data_dir(dir.path());
    InstallDataCtrlLinks(d.world);
    d.world.Create<Data_Ctrl>();
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    ads = d.world.Create<oVolumeAds>();
  }
  void Enter(int room = Setting) {
    d.world.StartRoom(room);
    d.Run(45);
  }
  oUI* Named(const char* n) { return d.world.FindNamed<oUI>(n); }
  void TapOn(const char* n) {
    oUI* u = Named(n);
    // A failed ASSERT leaves just this helper, not the calling test, which goes on without the
    // tap.
    ASSERT_NE(u, nullptr) << n;
    d.Tap(u->x + 8, u->y + 8);
  }
  bool Saved() { return std::filesystem::exists(dir.path() / "DefaultSave.dat"); }
  // Declared before the device, so it is destroyed after it: the world is gone before its
  // directory is.
  TempDir dir;
  UiDevice d;
  oVolumeAds* ads = nullptr;
};

TEST(SettingScreen, MusicTakesTheAdVolumeWithItAndIsSaved) {
  Settings s;
  s.Enter();
  ASSERT_TRUE(is_music_on());
  EXPECT_EQ(static_cast<Btn_Blue_128x48*>(s.Named(kSettingMusic))->mode, 1);
  s.TapOn(kSettingMusic);
  EXPECT_FALSE(is_music_on());
  EXPECT_EQ(s.ads->volumes, std::vector<double>{0});
  // The fallback is the opposite of the expected answer, so an entry that was never stored cannot
  // pass the check.
  EXPECT_FALSE(kvl_gamedata_init().Get("music_on").AsBool(true));
  EXPECT_EQ(static_cast<Btn_Blue_128x48*>(s.Named(kSettingMusic))->mode, 0);
  s.d.Run(20);
  s.TapOn(kSettingMusic);
  EXPECT_TRUE(is_music_on());
  // Turning music back on sets the ad volume to 0.1, not to full.
  EXPECT_EQ(s.ads->volumes, (std::vector<double>{0, 0.1}));
  EXPECT_TRUE(kvl_gamedata_init().Get("music_on").AsBool(false));
  EXPECT_TRUE(s.Saved());
}

TEST(SettingScreen, SoundFlipsAndIsSaved) {
  Settings s;
  s.Enter();
  s.TapOn(kSettingSound);
  EXPECT_FALSE(is_sound_on());
  EXPECT_FALSE(kvl_gamedata_init().Get("sound_on").AsBool(true));
  // The ad volume follows the music switch alone.
  EXPECT_TRUE(s.ads->volumes.empty());
}

TEST(SettingScreen, ThePrivacyCardGoesWhileAdsAreOff) {
  for (bool ads_on : {true, false}) {
    SCOPED_TRACE(ads_on ? "ads on" : "ads off");
    Settings s;
    s.d.world.StartRoom(Lobby);
    s.d.Run(3);
    // Set while still in the lobby, since the privacy entry is looked for as soon as the Setting
    // room has been entered.
    set_ui_cookie("ad_enabled", eng::Value(ads_on));
    s.Enter();
    EXPECT_EQ(s.Named(kSettingPrivacyEntry) != nullptr, ads_on);
  }
}

TEST(SettingScreen, TheCardsLeadOnAndBackWritesTheRecord) {
  struct Case {
    const char* name;
    const char* tap;
    int expect;
  };
  const Case cases[] = {{"language", kSettingLang, Setting_lang},
                        {"credits", kSettingCredit, Credit},
                        {"back", kSettingBack, Lobby}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    // Coming from the lobby gives the back card a room to return to.
    s.Enter(Lobby);
    ui_room_goto(Setting);
    s.d.Run(45);
    s.TapOn(c.tap);
    EXPECT_TRUE(s.d.RunUntilRoom(c.expect, 5));
  }
  Settings s;
  s.Enter();
  // Clears an earlier save, so a file found below was written by the back key. A file that is not
  // there is no error for remove.
  std::filesystem::remove(s.dir.path() / "DefaultSave.dat");
  s.d.Key(eng::kKeyBackspace);
  EXPECT_TRUE(s.Saved()) << "the back key writes the record";
}

TEST(LanguageScreen, TenButtonsInTheirOwnLanguages) {
  Settings s;
  s.Enter(Setting_lang);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    oUI* b = s.Named(kLangButtons[i]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(*b->_text, kLangLabels[i]);
    EXPECT_EQ(b->_lang, i);
    // Button 8 alone uses font size 0; the loop index serves as button number, label number and
    // language number alike.
    EXPECT_EQ(b->_font_size, i == 8 ? 0 : 1);
  }
}

}  // namespace
