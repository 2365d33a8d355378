/*
 * Holds the art tables to what the rest of the game expects of them: sprites by fixed number or by
 * name, fonts by name, and the ids sent over the network. Sprite and font lookups go through
 * global registries and need no world; pixel checks paint a sprite onto a canvas of its own size
 * and read the alpha back. The last test does build a world, since the resolver that turns a
 * network sprite name into a number is set on one.
 */
#include "core/art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/sprites.h"

namespace {

TEST(Art, NumbersTheGameUsesKeepTheirSprites) {
  // These numbers travel and are saved: a change here breaks old peers and saves.
  struct Case {
    int number;
    const char* name;
  };
  const Case cases[] = {
      {29, "s_fire_ball"},
      {75, "s_fire_ball_boss"},
      {86, "s_alert_icon_boss"},
      {170, "s_fire_ball_m"},
      {184, "s_bullet"},
      {232, "s_warned"},
      {262, "s_box_item"},
      {272, "s_box_open"},
      {283, "s_enemy"},
      {285, "s_alert_icon"},
      {303, "s_cloud_drop"},
      {343, "s_box_gift"},
      {429, "s_wind_gust"},
      {467, "s_bullet_long"},
      {484, "s_eye"},
      {493, "s_box_gift_open"},
      {4, "s_letter_R"},
      {218, "s_letter_2"},
      {600, "s_p00"},
      {601, "s_p01"},
      {669, "s_p69"},
      {1040, "s_warned_body"},
      {1312, "s_path_dot"},
      {1700, "s_msg_gift_box"},
      {1701, "s_msg_gold"},
      {1702, "s_msg_lottery"},
      {1703, "s_msg_moregame"},
      {1704, "s_msg_share"},
      {1705, "s_msg_review"},
      {1706, "s_msg_tag_ad"},
      {1707, "s_msg_tag_ad_30"},
      {1708, "s_mission_hammer"},
      {1709, "s_mission_clock"},
      {1710, "s_mission_dash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Looking up by number and comparing the name catches both a moved sprite and two that have
    // swapped places.
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(c.number);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, c.name);
  }
}

TEST(Art, NamesTheGameLooksUpExist) {
  std::vector<std::string> names = {"s_p01",
                                    "s_path_dot",
                                    "s_b_4x4",
                                    "s_obstacle",
                                    "s_minion_1",
                                    "s_minion_2",
                                    "s_minion_3",
                                    "s_btn_blue",
                                    "s_btn_blue_selected",
                                    "s_btn_green",
                                    "s_btn_list_m",
                                    "s_btn_list_last",
                                    "s_btn_list_1st",
                                    "s_btn_list_1st_one",
                                    "s_card_bg",
                                    "s_card_line",
                                    "s_card_text_bg",
                                    "s_card_sparkle",
                                    "s_icon_cross_s",
                                    "s_icon_gold_s",
                                    "s_icon_gold_rotate",
                                    "s_icon_clock",
                                    "s_icon_clock_effect",
                                    "s_icon_plus_m",
                                    "s_go_rainbow",
                                    "s_rainbow_cover_01",
                                    "s_rainbow_cover_02",
                                    "s_rainbow_cover_03",
                                    "s_btn_dash",
                                    "s_btn_dash_disabled",
                                    "s_boss_player_life",
                                    "s_lottery_question",
                                    "s_min",
                                    "s_max",
                                    "s_icon_item_3_m_gold",
                                    "s_icon_item_1_s",
                                    "s_icon_item_5_l_r_silver",
                                    "s_icon_item_2"};
  for (const char* base :
       {"s_warned", "s_enemy", "s_cloud_xl", "s_wind_xl", "s_fireball_xl", "s_fireball_s"}) {
    // The empty suffix keeps the plain base name in the list, so six bases with five suffixes add
    // 30 names.
    for (const char* suffix : {"", "_body", "_eye_n", "_eye_hit", "_eye_attack"}) {
      names.push_back(std::string(base) + suffix);
    }
  }
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(n);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->width, 0);
  }
}

TEST(Art, SliceFramesDivideIntoThirds) {
  for (const char* n :
       {"s_btn_blue", "s_btn_green", "s_card_bg", "s_card_text_bg", "s_panel", "s_btn_list_m"}) {
    SCOPED_TRACE(n);
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(n);
    ASSERT_NE(s, nullptr);
    // Slicing cuts a frame into a 3 by 3 grid, and a size that does not divide evenly would give
    // unequal slices: 48 gives 16 each, 50 leaves a remainder of 2.
    EXPECT_EQ(s->width % 3, 0);
    EXPECT_EQ(s->height % 3, 0);
    EXPECT_EQ(s->xorigin, 0);
  }
}

TEST(Art, EverySpritePaintsInsideItsSize) {
  for (const eng::SpriteDef* s : eng::SpriteRegistry::All()) {
    if (s->number >= 90000) continue;  // test sprites
    SCOPED_TRACE(s->name);
    ASSERT_TRUE(s->paint);
    eng::Canvas c(s->width, s->height);
    // Only the last frame is painted, the highest index the sprite allows.
    s->paint(c, s->frames - 1);
    bool painted = false;
    // Stops at the first pixel with alpha; the shift leaves 0 to 255, and any value but 0 turns
    // into true.
    for (int i = 0; i < s->width * s->height && !painted; ++i) painted = c.data()[i] >> 24;
    EXPECT_TRUE(painted) << "a blank sprite";
  }
}

// The wireless signs are whole arcs spreading from their dot: no ring runs
// into the picture's bottom edge, so the bottom rows hold only the middle.
TEST(Art, TheWirelessSignsAreWholeArcs) {
  for (const char* n : {"s_wifi", "s_icon_wifi_s"}) {
    SCOPED_TRACE(n);
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(n);
    ASSERT_NE(s, nullptr);
    eng::Canvas c(s->width, s->height);
    s->paint(c, 0);
    for (int y = s->height - 4; y < s->height; ++y) {
      for (int x = 0; x < s->width; ++x) {
        // Faint pixels are the soft edges of a shape and do not count.
        if ((c.at(x, y) >> 24) < 128) continue;
        // Measures from the pixel's centre, hence the 0.5. In a picture 50 wide the limit is 6, so
        // only columns 19 to 30 may be solid in these rows.
        EXPECT_LE(std::abs(x + 0.5 - s->width / 2.0), 0.12 * s->width) << x << ", " << y;
      }
    }
  }
}

// The sound card's "on" adds its waves beside the speaker, not over it.
TEST(Art, TheSoundIconsWavesStandBesideTheSpeaker) {
  const eng::SpriteDef* s = eng::SpriteRegistry::Find("s_icon_sound");
  ASSERT_NE(s, nullptr);
  // Frame 0 is off and frame 1 is on, so both must exist before they are painted.
  ASSERT_EQ(s->frames, 2);
  eng::Canvas off(s->width, s->height), on(s->width, s->height);
  s->paint(off, 0);
  s->paint(on, 1);
  int waves = 0;
  for (int y = 0; y < s->height; ++y) {
    for (int x = 0; x < s->width; ++x) {
      // A wave pixel is clearly there in one frame and nearly absent in the other. The gap between
      // 16 and 128 leaves out soft edges that differ a little between the two.
      const bool only_on = (on.at(x, y) >> 24) > 128 && (off.at(x, y) >> 24) < 16;
      if (!only_on) continue;
      ++waves;
      EXPECT_GE(x, 14) << "a wave over the speaker at " << x << ", " << y;
    }
  }
  // Without this the loop would pass for an icon that has no waves at all.
  EXPECT_GT(waves, 10);
}

TEST(Art, FortyFontAssetsFromInstalledFiles) {
  // Eight steps times five tags gives the forty names, from s0_en to s7_ko.
  for (int step = 0; step < 8; ++step) {
    for (const char* tag : {"en", "zh", "cn", "jp", "ko"}) {
      const std::string name = "s" + std::to_string(step) + "_" + tag;
      SCOPED_TRACE(name);
      const eng::FontDef* f = eng::FontRegistry::Find(name);
      ASSERT_NE(f, nullptr);
      // Looks on the disk of the machine that runs the test, so the font files must be installed
      // there.
      EXPECT_TRUE(std::filesystem::exists(f->file)) << f->file;
      // Step 0 has nothing smaller to compare with. For later steps the smaller font was already
      // found in an earlier round, or the test would have stopped, so its pointer is not checked
      // again.
      if (step > 0) {
        EXPECT_GT(f->size,
                  eng::FontRegistry::Find("s" + std::to_string(step - 1) + "_" + tag)->size);
      }
    }
  }
}

}  // namespace

#include "engine/world.h"
#include "net/knet_tables.h"

namespace {

TEST(Art, EveryWireSpriteAndCharacterIsDrawn) {
  for (std::string_view n : knet_sprite_names()) {
    SCOPED_TRACE(std::string(n));
    EXPECT_NE(eng::SpriteRegistry::Find(n), nullptr);
  }
  for (std::string_view n : knet_player_sprite_names()) {
    SCOPED_TRACE(std::string(n));
    EXPECT_NE(eng::SpriteRegistry::Find(n), nullptr);
  }
  // Resolved through the art table, the wire ids that the game names by
  // number land on those numbers.
  eng::World world;
  eng::World::Scope scope(world);
  // The wire table gives sprites by name, so this must be set before the first knet_sprite_index
  // call below. A name with no sprite gives -1 instead of reading through a null pointer.
  knet_set_sprite_resolver(world, [](std::string_view name) {
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
    return s ? s->number : -1;
  });
  struct Case {
    int id, number;
  };
  const Case cases[] = {{0, art::kEnemy},         {10, art::kWarned},    {13, art::kBullet},
                        {14, art::kBulletLarge},  {22, art::kFireball},  {23, art::kFireballMedium},
                        {24, art::kFireMinion},   {25, art::kCloudShot}, {26, art::kWindGust},
                        {27, art::kPickupBox},    {28, art::kGiftBox},   {29, art::kMinionArm},
                        {30, art::kHazardA},      {31, art::kHazardB},   {40, art::kAlertIcon},
                        {41, art::kBossAlertIcon}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(knet_sprite_index(c.id), c.number);
  }
  // Player sprites lie in a row from kCharacterBase, so id and number differ by that base, checked
  // once in each direction.
  EXPECT_EQ(knet_player_spr_index(1), art::kCharacterBase + 1);
  EXPECT_EQ(knet_player_spr_id(art::kCharacterBase + 68), 68);
}

}  // namespace
