#include "core/art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/art_effects.h"
#include "core/art_paint.h"
#include "core/art_player.h"
#include "engine/sprites.h"

namespace art {

namespace {

using eng::Canvas;
using eng::SpeedUnit;
using eng::SpriteDef;
using Paint = std::function<void(Canvas&, int)>;

void Add(int number, std::string name, int w, int h, Paint paint, int frames = 1, double speed = 0,
         SpeedUnit unit = SpeedUnit::kPerSecond, bool centred = true) {
  SpriteDef d;
  d.number = number;
  d.name = std::move(name);
  d.width = w;
  d.height = h;
  d.frames = frames;
  d.speed = speed;
  d.speed_unit = unit;
  if (centred) {
    d.xorigin = w / 2.0;
    d.yorigin = h / 2.0;
  }
  // Collision boxes hug the drawn shape (a little inside the sprite's edge).
  d.bbox_left = w / 8;
  d.bbox_top = h / 8;
  d.bbox_right = w - 1 - w / 8;
  d.bbox_bottom = h - 1 - h / 8;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

// An enemy kind: its picture (with a pair of eyes), the "_body" look that its
// body wears, and the three looks of one eye, which the body places once per
// eye. A body that the code recolours wears its recolour's source colours.
// `number` is the picture's own; the other four take the numbers from `variants`.
struct EnemyLook {
  Palette picture;
  Palette body;
  bool template_picture = false;  // drawn through a colour pair
  bool body_recoloured = false;   // the body's source colours
};

EnemyLook Plain(std::uint32_t color) {
  return {KindPalette(color), KindPalette(color)};
}

// The wind boss's source colours, which its attack recolours.
constexpr Palette kWindGreens{0x99FF00, 0x28D600, 0x000000};

// Eyes in proportion to the body: a boss's eyes stand 42 px apart, a small
// enemy's 16.
int EyeSize(int body_size) {
  return std::max(8, static_cast<int>(std::lround(body_size * 0.19 / 2)) * 2);
}

void AddEnemy(int number, int variants, const std::string& name, int size, const EnemyLook& look,
              int shape) {
  Add(number, name, size, size,
      [=](Canvas& c, int) { PaintEnemy(c, look.picture, shape, look.template_picture); });
  Add(variants, name + "_body", size, size,
      [=](Canvas& c, int) { PaintEnemyBody(c, look.body, shape, look.body_recoloured); });
  const int eye = EyeSize(size);
  Add(variants + 1, name + "_eye_n", eye, eye, [](Canvas& c, int) { PaintEnemyEye(c, 0); });
  Add(variants + 2, name + "_eye_hit", eye, eye, [](Canvas& c, int) { PaintEnemyEye(c, 1); });
  Add(variants + 3, name + "_eye_attack", eye, eye, [](Canvas& c, int) { PaintEnemyEye(c, 2); });
}

void AddCharacters() {
  for (int i = 0; i < kCharacterCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s_p%02d", i);
    // Spread the hues with the golden angle so neighbours differ; 0 is grey.
    const std::uint32_t body =
        i == 0 ? 0x9AA0A8 : Hsv(i * 137.508, 0.55 + 0.3 * ((i / 7) % 2), 0.95 - 0.1 * (i % 3));
    Add(
        kCharacterBase + i, name, 48, 48, [=](Canvas& c, int f) { PaintCharacter(c, body, f); }, 2,
        1.5);
  }
}

void AddItemIcons() {
  static const char* kSize[4] = {"_s", "_m", "", "_l_r"};
  static const int kPx[4] = {24, 36, 48, 72};
  static const char* kLevel[3] = {"", "_silver", "_gold"};
  int number = 1400;
  for (int item = 0; item < 5; ++item) {
    for (int size = 0; size < 4; ++size) {
      for (int level = 1; level <= 3; ++level) {
        Add(number++, "s_icon_item_" + std::to_string(item + 1) + kSize[size] + kLevel[level - 1],
            kPx[size], kPx[size], [=](Canvas& c, int) { PaintItemIcon(c, item, level); });
      }
    }
  }
}

void AddFonts() {
  // One size per step; class 0 at a display scale of 1 uses step 0.
  static const int kSizes[8] = {12, 15, 18, 21, 26, 32, 40, 48};
  // Bold faces found by family; where fontconfig has no such family, the file
  // its Debian package installs stands in. Each CJK script takes the family
  // with its own glyph forms.
  struct Family {
    const char* tag;
    const char* family;
    const char* file;
    int face;
  };
  static const char* kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  static const Family kFamilies[5] = {
      {"en", "DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
      {"zh", "Noto Sans CJK TC", kCjkFile, 3},
      {"cn", "Noto Sans CJK SC", kCjkFile, 2},
      {"jp", "Noto Sans CJK JP", kCjkFile, 0},
      {"ko", "Noto Sans CJK KR", kCjkFile, 1},
  };
  for (int step = 0; step < 8; ++step) {
    for (const Family& fam : kFamilies) {
      eng::FontDef f;
      f.name = "s";
      f.name += std::to_string(step);
      f.name += '_';
      f.name += fam.tag;
      f.file = fam.file;
      f.face = fam.face;
      f.family = fam.family;
      f.bold = true;
      f.size = kSizes[step];
      eng::FontRegistry::Add(std::move(f));
    }
  }
  const Family& latin = kFamilies[0];
  // Number faces of the widgets and displays; the outline faces are drawn
  // under the plain ones of the same size for the two-layer look.
  struct Face {
    const char* name;
    int size;
    int outline;
  };
  static const Face kNumbers[] = {
      {"number", 24, 0},      {"number_s", 18, 0},
      {"number_m", 20, 0},    {"number_gold_outline", 24, 2},
      {"number_hud", 28, 0},  {"number_hud_outline", 28, 3},
      {"number_best", 22, 0}, {"small_ui", 12, 0},
  };
  for (const Face& n : kNumbers) {
    eng::FontRegistry::Add({n.name, latin.file, latin.face, n.size, n.outline, latin.family, true});
  }
}

// The feed's cards: 64 px icons, the ad tags as small badges.
void AddMessageArt() {
  Add(kMsgGiftBox, "s_msg_gift_box", 64, 64,
      [](Canvas& c, int) { PaintBox(c, 0xE04A8A, 0xFFD23A, false); });
  Add(kMsgGold, "s_msg_gold", 64, 64, [](Canvas& c, int) {
    c.Circle(40, 40, 18, 0xB07800);
    c.Circle(40, 40, 15.5, 0xFFC824);
    c.Circle(24, 26, 18, 0xB07800);
    c.Circle(24, 26, 15.5, 0xFFC824);
    c.Circle(24, 26, 7, 0xFFE37A);
  });
  Add(kMsgLottery, "s_msg_lottery", 64, 64, [](Canvas& c, int) {
    c.Circle(32, 32, 28, 0xB06AFF);
    Canvas g(64, 64);
    PaintIcon(g, kGlyphQuestion, 0xFFFFFF);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) c.Blend(x, y, g.at(x, y) & 0xFFFFFF, (g.at(x, y) >> 24) / 255.0);
  });
  Add(kMsgMoreGames, "s_msg_moregame", 64, 64, [](Canvas& c, int) {
    for (int i = 0; i < 4; ++i) {
      const double x = 8 + (i % 2) * 26, y = 8 + (i / 2) * 26;
      c.RoundRect(x, y, x + 22, y + 22, 5, Hsv(90 * i + 20, 0.6, 0.95));
    }
  });
  Add(kMsgShare, "s_msg_share", 64, 64, [](Canvas& c, int) {
    c.Line(18, 32, 46, 16, 4, 0x3A8AE0);
    c.Line(18, 32, 46, 48, 4, 0x3A8AE0);
    c.Circle(18, 32, 9, 0x3A8AE0);
    c.Circle(46, 16, 9, 0x3A8AE0);
    c.Circle(46, 48, 9, 0x3A8AE0);
  });
  Add(kMsgReview, "s_msg_review", 64, 64,
      [](Canvas& c, int) { PaintIcon(c, kGlyphStar, 0xFFC824); });
  Add(kMsgTagInterstitial, "s_msg_tag_ad", 40, 24, [](Canvas& c, int) {
    c.RoundRect(0, 0, 40, 24, 8, 0x1A4F8A);
    c.RoundRect(2, 2, 38, 22, 6, 0x3A8AE0);
    c.Polygon({15, 6, 28, 12, 15, 18}, 0xFFFFFF);
  });
  Add(kMsgTagRewarded, "s_msg_tag_ad_30", 40, 24, [](Canvas& c, int) {
    c.RoundRect(0, 0, 40, 24, 8, 0xB05A00);
    c.RoundRect(2, 2, 38, 22, 6, 0xFF9000);
    c.Polygon({15, 6, 28, 12, 15, 18}, 0xFFFFFF);
  });
  Add(kMissionHammer, "s_mission_hammer", 64, 64,
      [](Canvas& c, int) { PaintHammer(c, 0xE05A3A, 0xC89A5A); });
  Add(kMissionClock, "s_mission_clock", 64, 64, [](Canvas& c, int) { PaintClock(c); });
  Add(kMissionDash, "s_mission_dash", 64, 64,
      [](Canvas& c, int) { PaintIcon(c, kGlyphDash, 0x3A8AE0); });
}

}  // namespace

bool InstallArt() {
  static const bool done = [] {
    // --- Numbered art that the game picks by number.
    Add(
        kFireball, "s_fire_ball", 32, 32, [](Canvas& c, int f) { PaintFireball(c, f); }, 2, 8);
    Add(
        kFireballMedium, "s_fire_ball_m", 40, 40, [](Canvas& c, int f) { PaintFireball(c, f); }, 2,
        8);
    Add(
        kFireMinion, "s_fire_ball_boss", 32, 32, [](Canvas& c, int f) { PaintFireball(c, f); }, 2,
        8);
    Add(
        kMinionArm, "s_heart_arm", 28, 28, [](Canvas& c, int f) { PaintFireball(c, f); }, 2, 8);
    Add(
        kAlertIcon, "s_alert_icon", 32, 32, [](Canvas& c, int f) { PaintAlert(c, 0xFFD23A, f); }, 2,
        4);
    Add(
        kBossAlertIcon, "s_alert_icon_boss", 40, 40,
        [](Canvas& c, int f) { PaintAlert(c, 0xFF5A5A, f); }, 2, 4);
    Add(
        kAlertIconStage0, "s_alert_stage0", 32, 32,
        [](Canvas& c, int f) { PaintAlert(c, 0xFFA03A, f); }, 2, 4);
    Add(
        kAlertIconStage1, "s_alert_stage1", 32, 32,
        [](Canvas& c, int f) { PaintAlert(c, 0xFF3A3A, f); }, 2, 4);
    // Shots are recoloured by their colour pair: templates (art_paint.h).
    Add(kBullet, "s_bullet", 20, 20, [](Canvas& c, int) { PaintBullet(c, false); });
    Add(kBulletLarge, "s_bullet_long", 32, 20, [](Canvas& c, int) { PaintBullet(c, true); });
    Add(kCloudShot, "s_cloud_drop", 20, 20, [](Canvas& c, int) { PaintDrop(c); });
    Add(
        kWindGust, "s_wind_gust", 48, 32, [](Canvas& c, int f) { PaintGust(c, f); }, 3, 6);
    Add(kHazardA, "s_rect_1", 28, 28, [](Canvas& c, int) { PaintHazardRect(c); });
    Add(kHazardB, "s_rect_2", 28, 28, [](Canvas& c, int) { PaintBullet(c, false); });
    Add(kPickupBox, "s_box_item", 48, 48,
        [](Canvas& c, int) { PaintBox(c, 0x3A8AE0, 0xFFD23A, false); });
    Add(
        kBoxOpening, "s_box_open", 48, 48, [](Canvas& c, int f) { PaintBoxOpening(c, f, 6); }, 6,
        12);
    Add(kGiftBox, "s_box_gift", 48, 48,
        [](Canvas& c, int) { PaintBox(c, 0xE04A8A, 0xFFFFFF, false); });
    Add(kFlightBox, "s_box_gift_open", 48, 48,
        [](Canvas& c, int) { PaintBox(c, 0xE04A8A, 0xFFFFFF, true); });
    Add(kEyePicture, "s_eye", 20, 20, [](Canvas& c, int) { PaintEye(c, 0x1A1A2E); });
    Add(kEyePicture2, "s_eye_wind", 20, 20, [](Canvas& c, int) { PaintEye(c, 0x2A6AD0); });
    Add(kEyePicture3, "s_eye_heart", 20, 20, [](Canvas& c, int) { PaintEye(c, 0xD02A6A); });
    Add(kEyePicture4, "s_eye_fire", 20, 20, [](Canvas& c, int) { PaintEye(c, 0xE07A1A); });
    static const char kWord[5] = {'R', 'U', 'Q', '4', '2'};
    static const std::uint32_t kLetterColors[5] = {0xFF5A5A, 0xFFB02A, 0x3AC060, 0x3A8AE0,
                                                   0xB06AFF};
    for (int i = 0; i < 5; ++i) {
      Add(kLetters[i], std::string("s_letter_") + kWord[i], 48, 48,
          [i](Canvas& c, int) { PaintLetter(c, kWord[i], kLetterColors[i]); });
    }
    // Plain hazards wear these pictures through a colour pair; enemy bodies
    // wear their "_body" looks as they are.
    AddEnemy(kWarned, 1040, "s_warned", 64, {kTemplate, KindPalette(0x7AC8FF), true}, 0);
    AddEnemy(kEnemy, 1045, "s_enemy", 64, {kTemplate, KindPalette(0xFF9A6A), true}, 1);

    // --- Art found by name. Numbers from 1000 on, in blocks.
    AddEnemy(1000, 1001, "s_enemy_c", 64, Plain(0x9AE07A), 2);
    AddEnemy(1005, 1006, "s_enemy_d", 64, Plain(0xE07AD0), 3);
    AddEnemy(1010, 1011, "s_enemy_e", 64, Plain(0xFFD25A), 0);
    AddEnemy(1015, 1016, "s_enemy_f", 64, Plain(0x7AE0D0), 1);
    AddEnemy(1020, 1021, "s_enemy_g", 64, Plain(0xC8A0FF), 2);
    AddEnemy(1025, 1026, "s_enemy_h", 64, Plain(0xFF7A9A), 3);
    AddEnemy(1030, 1031, "s_enemy_i", 64, Plain(0xA0C8A0), 0);
    // The wind boss's body turns its two greens orange when it attacks.
    const EnemyLook kWindBoss{kWindGreens, kWindGreens, false, true};
    AddEnemy(1100, 1101, "s_cloud_xl", 128, Plain(0xDDEBFF), 2);
    AddEnemy(1105, 1106, "s_wind_xl", 128, kWindBoss, 4);
    AddEnemy(1110, 1111, "s_fireball_xl", 128, Plain(0xFF6A8A), 3);
    AddEnemy(1115, 1116, "s_cloud_m", 64, Plain(0xDDEBFF), 2);
    AddEnemy(1120, 1121, "s_cloud_s", 40, Plain(0xDDEBFF), 2);
    AddEnemy(1125, 1126, "s_wind_m", 64, Plain(0xB8F0E0), 4);
    AddEnemy(1130, 1131, "s_wind_s", 40, Plain(0xB8F0E0), 4);
    AddEnemy(1140, 1141, "s_fireball_s", 40, Plain(0xFF8A3A), 3);
    AddEnemy(1145, 1146, "s_fireball_m", 64, Plain(0xFF6A2A), 3);
    AddEnemy(1150, 1151, "s_cloud_xl_2", 128, Plain(0xC8DCFF), 2);
    AddEnemy(1155, 1156, "s_cloud_xl_3", 128, Plain(0xB0C8F0), 2);
    AddEnemy(1160, 1161, "s_wind_xl_2", 128, kWindBoss, 4);
    AddEnemy(1165, 1166, "s_wind_xl_3", 128, kWindBoss, 4);
    AddEnemy(1170, 1171, "s_fireball_xl_2", 128, Plain(0xFF5A7A), 3);
    AddEnemy(1175, 1176, "s_fireball_xl_3", 128, Plain(0xE04A6A), 3);
    Add(1185, "s_cloud_tear", 16, 24, [](Canvas& c, int) { PaintDrop(c); });
    Add(1186, "s_cloud_bullet", 20, 20, [](Canvas& c, int) { PaintBullet(c, false); });
    Add(1187, "s_wind_bullet", 20, 20, [](Canvas& c, int) { PaintBullet(c, false); });
    Add(
        1188, "s_heart_fire", 32, 32, [](Canvas& c, int f) { PaintFireball(c, f); }, 2, 8);
    for (int i = 0; i < 3; ++i) {
      Add(1189 + i, "s_heart_block_" + std::to_string(i + 1), 32, 32,
          [i](Canvas& c, int) { PaintEnemyBody(c, kTemplate, i == 2 ? 3 : i, true); });
    }
    Add(1135, "s_minion_1", 32, 32, [](Canvas& c, int) { PaintEnemyBody(c, kTemplate, 0, true); });
    Add(1136, "s_minion_2", 32, 32, [](Canvas& c, int) { PaintEnemyBody(c, kTemplate, 1, true); });
    Add(1137, "s_minion_3", 32, 32, [](Canvas& c, int) { PaintEnemyBody(c, kTemplate, 3, true); });
    Add(1138, "s_obstacle", 32, 32, [](Canvas& c, int) { PaintEnemyBody(c, kTemplate, 1, true); });
    Add(1139, "s_b_4x4", 4, 4, [](Canvas& c, int) { c.Fill(0xFFFFFF); });

    Add(1200, "s_hammer", 48, 48, [](Canvas& c, int) { PaintHammer(c, 0xE05A3A, 0xC89A5A); });
    Add(1201, "s_hammer_kiss", 48, 48, [](Canvas& c, int) { PaintHammer(c, 0xFF6AB0, 0xFFFFFF); });
    Add(1202, "s_hammer_icecream", 48, 48,
        [](Canvas& c, int) { PaintHammer(c, 0xFFE0B0, 0xD0A070); });
    Add(1203, "s_hammer_lollipop", 48, 48,
        [](Canvas& c, int) { PaintHammer(c, 0xB06AFF, 0xFFFFFF); });
    Add(1204, "s_hammer_boss", 64, 64, [](Canvas& c, int) { PaintHammer(c, 0xFFC824, 0x8A5A2A); });
    Add(
        1210, "s_coin", 32, 32, [](Canvas& c, int f) { PaintCoin(c, f); }, 8, 12);
    Add(1211, "s_clock", 36, 36, [](Canvas& c, int) { PaintClock(c); });
    Add(1212, "s_wave_clear", 40, 40, [](Canvas& c, int) { PaintIcon(c, kGlyphStar, 0xFFD23A); });
    Add(1213, "s_boss_key", 40, 40, [](Canvas& c, int) {
      c.Ring(14, 14, 11, 5, 0xFFC824);
      c.Line(22, 22, 36, 36, 5, 0xFFC824);
      c.Line(30, 30, 34, 26, 4, 0xFFC824);
    });

    Add(1300, "s_icon_clock", 32, 32, [](Canvas& c, int) { PaintClock(c); });
    // The timer's punch plays it once; a ring spreads from the clock.
    Add(
        1301, "s_icon_clock_effect", 48, 48,
        [](Canvas& c, int f) {
          PaintClock(c);
          c.Ring(24, 24, 8 + 2.5 * f, 3, 0xFFD23A, 1 - f / 7.0);
        },
        6, 12);
    Add(1302, "s_icon_gold_s", 24, 24, [](Canvas& c, int) { PaintCoin(c, 0); });
    Add(
        1303, "s_icon_gold_rotate", 32, 32, [](Canvas& c, int f) { PaintCoin(c, f); }, 8, 12);
    // The count's small times sign, in the cards' dark ink: it reads on the
    // pale face. Drawn above the picture's middle, it stands beside the
    // digit's lower half as in "x3".
    Add(1304, "s_icon_cross_s", 24, 24, [](Canvas& c, int) {
      c.Line(8, 3, 16, 11, 2.5, 0x2A2A35);
      c.Line(16, 3, 8, 11, 2.5, 0x2A2A35);
    });
    Add(1305, "s_icon_plus_m", 36, 36, [](Canvas& c, int) { PaintIcon(c, kGlyphPlus, 0xFFFFFF); });
    Add(1306, "s_min", 24, 24, [](Canvas& c, int) { PaintIcon(c, kGlyphMinus, 0xFFFFFF); });
    Add(1307, "s_max", 24, 24, [](Canvas& c, int) { PaintIcon(c, kGlyphPlus, 0xFFFFFF); });
    Add(1308, "s_lottery_question", 48, 48,
        [](Canvas& c, int) { PaintIcon(c, kGlyphQuestion, 0xFFFFFF); });
    Add(1309, "s_boss_player_life", 24, 24,
        [](Canvas& c, int) { PaintIcon(c, kGlyphHeart, 0xFF5A7A); });
    Add(1310, "s_btn_dash", 96, 96, [](Canvas& c, int) {
      c.Circle(48, 48, 44, 0x1A4F8A);
      c.Circle(48, 48, 40, 0x3A8AE0);
      Canvas g(96, 96);
      PaintIcon(g, kGlyphDash, 0xFFFFFF);
      for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
          c.Blend(x, y, g.at(x, y) & 0xFFFFFF, (g.at(x, y) >> 24) / 255.0);
    });
    Add(1311, "s_btn_dash_disabled", 96, 96, [](Canvas& c, int) {
      c.Circle(48, 48, 44, 0x505560);
      c.Circle(48, 48, 40, 0x8A909A);
    });
    Add(1312, "s_path_dot", 6, 6, [](Canvas& c, int) { c.Circle(3, 3, 2.6, 0xFFFFFF); });
    Add(1313, "s_card_sparkle", 24, 24, [](Canvas& c, int) { PaintIcon(c, kGlyphStar, 0xFFFFFF); });

    // Slice frames: widths (and, for 9-slices, heights) divisible by 3; the
    // origin is the top-left corner.
    auto frame = [](int number, const char* name, int w, int h, std::uint32_t fill,
                    std::uint32_t edge, double radius, double ew) {
      Add(
          number, name, w, h, [=](Canvas& c, int) { PaintFrame(c, fill, edge, radius, ew); }, 1, 0,
          SpeedUnit::kPerSecond, false);
    };
    frame(1500, "s_btn_blue", 96, 48, 0x3A8AE0, 0x1A4F8A, 14, 3);
    frame(1501, "s_btn_blue_selected", 96, 48, 0x6AB8FF, 0xFFFFFF, 14, 3);
    frame(1502, "s_btn_green", 96, 48, 0x3AC060, 0x1A7A3A, 14, 3);
    // The filter tabs at their own sizes: frame 0 released, frame 1 pressed.
    auto tab = [](int number, const char* name, int w, double radius) {
      Add(
          number, name, w, 48,
          [=](Canvas& c, int f) {
            PaintFrame(c, f == 0 ? 0x3A8AE0 : 0x1A4F8A, f == 0 ? 0x1A4F8A : 0xFFFFFF, radius, 3);
          },
          2, 0, SpeedUnit::kPerSecond, false);
    };
    tab(1503, "s_btn_list_1st", 48, 10);
    tab(1504, "s_btn_list_1st_one", 48, 14);
    tab(1505, "s_btn_list_m", 45, 3);
    tab(1506, "s_btn_list_last", 45, 10);
    frame(1507, "s_card_bg", 60, 60, 0xFFF8EC, 0xD0B890, 12, 3);
    // The card's line: a white ring over the face's edge, clear inside, so the
    // painters' tint gives its colour and the face shows through.
    Add(
        1508, "s_card_line", 60, 60, [](Canvas& c, int) { PaintOutline(c, 0xFFFFFF, 12, 4); }, 1, 0,
        SpeedUnit::kPerSecond, false);
    // The text cards tell and take no touch: a plate of their own, framed
    // in its own darker tone beside the tinted lines of the cards that act.
    frame(1509, "s_card_text_bg", 60, 60, 0xF0E4CC, 0xC4A66E, 12, 3);
    frame(1510, "s_panel", 48, 48, 0x203048, 0x6AB8FF, 12, 3);
    Add(
        1511, "s_go_rainbow", 96, 24,
        [](Canvas& c, int) {
          for (int x = 0; x < 96; ++x) c.Rect(x, 0, x + 1, 24, Hsv(x * 3.75, 0.7, 1));
        },
        1, 0, SpeedUnit::kPerSecond, false);
    AddEffectArt();
    AddPlayerArt();
    AddCharacters();
    AddItemIcons();
    AddMessageArt();
    AddFonts();
    return true;
  }();
  return done;
}

namespace {
[[maybe_unused]] const bool g_installed = InstallArt();
}

}  // namespace art
