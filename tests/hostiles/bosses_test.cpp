// The three bosses: their kinds, the dressing of their bodies, what every
// enemy they put out is given, and the effect each leaves where it dies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "boss_field.h"
#include "core/art.h"
#include "core/audio_fn.h"
#include "hostiles/oBoss_VFX.h"
#include "hostiles/oCloud_XL.h"
#include "hostiles/oEnemyEye.h"
#include "hostiles/oFireBall_XL.h"
#include "hostiles/oWind_XL.h"
#include "hostiles/regular_enemies.h"
#include "objects/scoreboard_calls.h"
#include "services/cover_fn.h"
#include "support/recorded_calls.h"

namespace {

// The two family parents count their kinds too.
int EndEffects(eng::World& w) {
  return w.Count(oCloud_XL_VFX_1::StaticType()) + w.Count(oCloud_XL_VFX_2::StaticType());
}

// Goes from the kind's number to its entry, from the names in the entry to registered types, and
// from the boss type back to the entry. The names are plain text that the compiler can't check, so
// a renamed type shows up here as a failed lookup.
TEST(BossKinds, TheTableNamesBuiltTypes) {
  struct Case {
    int kind;
    const char* word;
    const char* boss;
    int first_wave;
    const char* hammer;
    int cover;
    const char* defeat;
    const char* failure;
  };
  const Case cases[] = {
      {BOSS_KIND_CLOUD, "Cloud", "oCloud_XL", 1, "oHammer_Kiss", COVER_CLOUD_XL, "oCloud_XL_VFX_1",
       "oCloud_XL_VFX_2"},
      {BOSS_KIND_WIND, "Wind", "oWind_XL", 4, "oHammer_Icecream", COVER_WIND_XL, "oWind_XL_VFX_1",
       "oWind_XL_VFX_2"},
      {BOSS_KIND_HEART, "Heart", "oFireBall_XL", 7, "oHammer_lollipop", COVER_FIREBALL_XL,
       "oFireBall_XL_VFX_1", "oFireBall_XL_VFX_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const BossKind* k = boss_kind(c.kind);
    // Ends the whole test at a null entry, since the lines below dereference it.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->name_word, c.word);
    EXPECT_EQ(k->boss_object, c.boss);
    EXPECT_EQ(k->first_wave, c.first_wave);
    EXPECT_EQ(k->hammer_object, c.hammer);
    EXPECT_EQ(k->cover_key, c.cover);
    for (std::string_view type :
         {k->boss_object, k->hammer_object, k->defeat_effect, k->failure_effect}) {
      EXPECT_NE(eng::TypeRegistry::Find(type), nullptr) << type;
    }
    // Compares pointers, so the lookup by type has to return the very entry that the lookup by
    // number gave, not an equal copy.
    EXPECT_EQ(boss_kind_of(*eng::TypeRegistry::Find(c.boss)), k);
  }
  // Numbers without an entry, and the type of an ordinary enemy, are answered with null rather
  // than with some default kind.
  EXPECT_EQ(boss_kind(0), nullptr);
  EXPECT_EQ(boss_kind(4), nullptr);
  EXPECT_EQ(boss_kind_of(oCloud_s::StaticType()), nullptr);
}

// Steps a boss through simulated time and keeps the pieces that the recording graphics collect, so
// the tests can judge what was drawn and not just the fields that lead to it.
struct Bosses : BossField {
  // The pieces drawn in one frame of `boss` in `state`, past its warning;
  // shadows (drawn in black) left out.
  std::vector<DrawnPiece> DrawnIn(oEnemy* boss, int state) {
    // The order matters: the warning has to be over before the state is set, and the eyes need
    // time to follow before pieces are kept. From a clock at 1000, the state is set at 2100, the
    // list is emptied at 2140 and the kept frame ends at 2160.
    RunUntil(g.GameTime() + 1100);
    boss->SetEnemyObjState(state);
    RunUntil(g.GameTime() + 40);  // the eyes change looks at the next early update
    // Pieces pile up from frame to frame; without this an eye would be found once for each frame
    // it had been drawn in.
    graphics->pieces.clear();
    RunUntil(g.GameTime() + 20);
    std::vector<DrawnPiece> v;
    for (const DrawnPiece& p : graphics->pieces)
      if (p.blend != eng::kBlack) v.push_back(p);
    return v;
  }
};

// What the renderer shows of a piece: its sprite's opaque pixels through the
// colour replacement in force, by colour.
std::map<std::uint32_t, int> ShownColours(const DrawnPiece& p) {
  std::map<std::uint32_t, int> colours;
  const eng::SpriteDef* s = eng::SpriteRegistry::Find(p.sprite);
  // An unregistered sprite gives an empty map, which Commonest turns into 0.
  if (!s) return colours;
  eng::Canvas c(s->width, s->height);
  s->paint(c, p.frame);
  for (int i = 0; i < s->width * s->height; ++i) {
    // Counts fully opaque pixels alone, so soft edges add no blended shades. The keys keep the
    // alpha byte, which is why the tests look for 0xFF99FF00 and not 0x99FF00.
    if ((c.data()[i] >> 24) == 255) ++colours[eng::Graphics::ReplacePixel(c.data()[i], p.replace)];
  }
  return colours;
}

std::uint32_t Commonest(const std::map<std::uint32_t, int>& colours) {
  std::uint32_t best = 0;
  // Starts below zero so that the first colour is taken whatever its count. The strict comparison
  // then keeps the earlier of two equals, and the map runs in rising order: 0xFF28D600 and
  // 0xFF99FF00 with 40 pixels each give 0xFF28D600.
  int n = -1;
  for (const auto& [c, k] : colours)
    if (k > n) best = c, n = k;
  return best;
}

// Separate blobs of coverage in a sprite's picture.
int Blobs(const std::string& sprite, int frame) {
  // A flood fill with its own stack: the scan finds a solid pixel not yet seen, counts a blob and
  // marks all that hangs together with it, so later starts in that blob are skipped. Steps go
  // left, right, up and down, so pixels that touch just at a corner belong to separate blobs. An
  // unknown sprite has 0 blobs.
  const eng::SpriteDef* s = eng::SpriteRegistry::Find(sprite);
  if (!s) return 0;
  eng::Canvas c(s->width, s->height);
  s->paint(c, frame);
  std::vector<bool> seen(static_cast<std::size_t>(s->width * s->height));
  // Half coverage is the limit: alpha 128 is solid, 127 is a gap.
  auto solid = [&](int x, int y) { return (c.at(x, y) >> 24) >= 128; };
  int blobs = 0;
  for (int start = 0; start < s->width * s->height; ++start) {
    if (seen[start] || !solid(start % s->width, start / s->width)) continue;
    ++blobs;
    std::vector<int> todo{start};
    // Marked when pushed, not when popped; otherwise a pixel with several solid neighbours could
    // enter the list more than once.
    seen[start] = true;
    while (!todo.empty()) {
      const int i = todo.back();
      todo.pop_back();
      const int x = i % s->width, y = i / s->width;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        // Has to come before the index is formed. In a picture 10 wide, the step left from (0, 3)
        // would give 3 * 10 - 1 = 29, the last pixel of row 2, and so join blobs across opposite
        // edges.
        if (nx < 0 || ny < 0 || nx >= s->width || ny >= s->height) continue;
        const int j = ny * s->width + nx;
        if (!seen[j] && solid(nx, ny)) seen[j] = true, todo.push_back(j);
      }
    }
  }
  return blobs;
}

// How many of the eye's opaque pixels stand beyond the body's face: over
// its outline (its darkest colour) or off the body. Both pieces unrotated.
int EyePixelsOffTheFace(const DrawnPiece& eye, const DrawnPiece& body) {
  const eng::SpriteDef* es = eng::SpriteRegistry::Find(eye.sprite);
  const eng::SpriteDef* bs = eng::SpriteRegistry::Find(body.sprite);
  // A count can't be -1, so a missing sprite fails the caller's comparison with 0.
  if (!es || !bs) return -1;
  eng::Canvas ec(es->width, es->height), bc(bs->width, bs->height);
  es->paint(ec, eye.frame);
  bs->paint(bc, body.frame);
  std::uint32_t outline = 0xFFFFFF;
  int darkest = 1 << 30;
  // The outline is the colour with the smallest sum of red, green and blue among those with more
  // than 50 pixels, so a few stray dark pixels don't decide it. 0xFFFF6000 sums to 255 + 96 + 0 =
  // 351 and 0xFFFFC600 to 453, so the first counts as darker. These are colours after replacement,
  // and the comparison further down replaces its pixel too.
  for (const auto& [c, n] : ShownColours(body)) {
    const int sum = static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255));
    if (n > 50 && sum < darkest) darkest = sum, outline = c;
  }
  int off = 0;
  for (int j = 0; j < es->height; ++j) {
    for (int i = 0; i < es->width; ++i) {
      if ((ec.at(i, j) >> 24) < 128) continue;
      // Takes the middle of an eye pixel into the room, then back through the body's position,
      // scale and origin to a body pixel. Say the eye is at x 321 with origin 8 and the body at
      // 300 with origin 40, both at scale 1: pixel 8 lands on 321.5, and 21.5 + 40 floors to
      // column 61. With the eye mirrored at scale -1 it lands on 320.5, column 60.
      const double wx = eye.x + (i + 0.5 - es->xorigin) * eye.xscale;
      const double wy = eye.y + (j + 0.5 - es->yorigin) * eye.yscale;
      // A bare cast would pull -0.5 up to 0 and take a point left of the body for its first
      // column; floor gives -1, which the bounds check below catches.
      const int bx = static_cast<int>(std::floor((wx - body.x) / body.xscale + bs->xorigin));
      const int by = static_cast<int>(std::floor((wy - body.y) / body.yscale + bs->yorigin));
      if (bx < 0 || by < 0 || bx >= bs->width || by >= bs->height || (bc.at(bx, by) >> 24) < 128 ||
          eng::Graphics::ReplacePixel(bc.at(bx, by), body.replace) == outline) {
        ++off;
      }
    }
  }
  return off;
}

// Picks the body out of the drawn pieces by its sprite name and judges it by its pixels. For the
// wind boss the two colour pairs exclude each other: whichever pair a state shows, no opaque pixel
// of the other may remain.
TEST_F(Bosses, EachBodyShowsItsOwnLookAndTheWindBossItsColourPair) {
  constexpr std::uint32_t kLime = 0xFF99FF00, kGreen = 0xFF28D600;    // its source colours
  constexpr std::uint32_t kOrange = 0xFFFF6000, kAmber = 0xFFFFC600;  // its attack's
  struct Case {
    const eng::TypeInfo* kind;
    int state;
    bool as_picture;  // its commonest colour is its picture's
    std::vector<std::uint32_t> shows, hides;
  };
  const Case cases[] = {
      {&oCloud_XL::StaticType(), ENEMY_STATE_NORMAL, true, {}, {}},
      {&oCloud_XL::StaticType(), ENEMY_STATE_ATTACK, true, {}, {}},
      {&oFireBall_XL::StaticType(), ENEMY_STATE_NORMAL, true, {}, {}},
      {&oWind_XL::StaticType(), ENEMY_STATE_NORMAL, true, {kLime, kGreen}, {kOrange, kAmber}},
      {&oWind_XL::StaticType(), ENEMY_STATE_HIT, true, {kLime, kGreen}, {kOrange, kAmber}},
      {&oWind_XL::StaticType(), ENEMY_STATE_ATTACK, false, {kOrange, kAmber}, {kLime, kGreen}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind->name) + " in state " + std::to_string(c.state));
    oEnemy* boss = Boss(*c.kind);
    const std::string picture = Name(boss->sprite_index);
    const std::vector<DrawnPiece> drawn = DrawnIn(boss, c.state);
    const DrawnPiece* body = nullptr;
    // The pointer leads into drawn, so that list must not change while body is in use. If several
    // pieces match, the last one drawn is kept.
    for (const DrawnPiece& p : drawn)
      if (p.sprite == picture + "_body") body = &p;
    ASSERT_NE(body, nullptr) << "the body wears its body look";
    const std::map<std::uint32_t, int> shown = ShownColours(*body);
    EXPECT_NE(Commonest(shown), 0xFFFFFFFFu) << "not a white template";
    if (c.as_picture) {
      // The reference is the same piece with the plain picture and no replacement, so the expected
      // colour comes from the art itself and needs no number in the table.
      DrawnPiece plain = *body;
      plain.sprite = picture;
      plain.replace.clear();
      EXPECT_EQ(Commonest(shown), Commonest(ShownColours(plain)));
    }
    // The count is asked first because at() throws for a colour that isn't there. More than 100
    // pixels are wanted, so a speck of the colour isn't enough.
    for (std::uint32_t colour : c.shows) EXPECT_GT(shown.count(colour) ? shown.at(colour) : 0, 100);
    for (std::uint32_t colour : c.hides) EXPECT_EQ(shown.count(colour), 0u);
    // Neighbouring rows use the same boss; one left alive would draw a body of the same name into
    // the next row's list.
    g.world.Destroy(boss);
  }
}

// Blobs catches a single sprite that holds a pair of eyes, while the count against the eye list
// catches a wrong number of pieces. Two regular enemies go through the same checks as the bosses.
TEST_F(Bosses, EachEyeObjectDrawsOneEye) {
  for (const eng::TypeInfo* kind :
       {&oCloud_XL::StaticType(), &oWind_XL::StaticType(), &oFireBall_XL::StaticType(),
        &oCloud_s::StaticType(), &oWind_m::StaticType()}) {
    for (int state : {ENEMY_STATE_NORMAL, ENEMY_STATE_HIT, ENEMY_STATE_ATTACK}) {
      SCOPED_TRACE(std::string(kind->name) + " in state " + std::to_string(state));
      oEnemy* e = Boss(*kind);
      const std::string eye_looks = Name(e->sprite_index) + "_eye_";
      const std::vector<DrawnPiece> drawn = DrawnIn(e, state);
      // The eye list is read through oWarnedCircle, so a body of another type has to stop the test
      // here.
      auto* body = dynamic_cast<oWarnedCircle*>(e->Body());
      ASSERT_NE(body, nullptr);
      ASSERT_TRUE(body->_eye_list);
      const DrawnPiece* face = nullptr;
      for (const DrawnPiece& p : drawn)
        if (p.sprite == Name(e->sprite_index) + "_body") face = &p;
      ASSERT_NE(face, nullptr);
      int eyes = 0;
      for (const DrawnPiece& p : drawn) {
        // Searching backwards from position 0 is a test for a prefix: with a sprite named
        // s_cloud_xl, names that begin with s_cloud_xl_eye_ stay and s_cloud_xl_body is passed
        // over.
        if (p.sprite.rfind(eye_looks, 0) != 0) continue;
        ++eyes;
        EXPECT_EQ(Blobs(p.sprite, p.frame), 1) << p.sprite;
        EXPECT_EQ(EyePixelsOffTheFace(p, *face), 0) << p.sprite << " at (" << p.x << ", " << p.y
                                                     << ") crosses the body's outline";
      }
      EXPECT_EQ(eyes, static_cast<int>(body->_eye_list->size()));
      EXPECT_EQ(eyes, 2);
      g.world.Destroy(e);
    }
  }
}

TEST_F(Bosses, EachBossDressesItsBody) {
  // 96 / 255 and 198 / 255 are the bytes 0x60 and 0xC6, so the first two colours are the 0xFF6000
  // and 0xFFC600 that the wind boss's drawn body is searched for above.
  const ColorTriple orange{ShaderColor{1, 96 / 255.0, 0}, ShaderColor{1, 198 / 255.0, 0},
                           ShaderColor{0, 0, 0}};
  struct Case {
    const eng::TypeInfo* kind;
    const char* sprite;
    int cover;
    EyeOffsets eyes[3];                 // normal, hit, attack
    std::vector<double> eye_scales[3];  // the same
    std::optional<ColorTriple> colors[3];
    bool has_source_colors;
    const char* defeat;
  };
  const Case cases[] = {
      {&oCloud_XL::StaticType(),
       "s_cloud_xl",
       COVER_CLOUD_XL,
       {{{21, -8}, {-21, -8}}, {{23, 0}, {-23, 0}}, {{21, -8}, {-21, -8}}},
       {{1, 1}, {1, 1}, {-1, 1}},
       {},
       false,
       "oCloud_XL_VFX_1"},
      {&oWind_XL::StaticType(),
       "s_wind_xl",
       COVER_WIND_XL,
       {{{21, -8}, {-21, -8}}, {{23, 0}, {-23, 0}}, {{21, -8}, {-21, -8}}},
       {{1, 1}, {1, 1}, {1, 1}},
       {std::nullopt, std::nullopt, orange},
       true,
       "oWind_XL_VFX_1"},
      {&oFireBall_XL::StaticType(),
       "s_fireball_xl",
       COVER_FIREBALL_XL,
       {{{30, 0}, {-30, 0}}, {{30, 0}, {-30, 0}}, {{30, 0}, {-30, 0}}},
       {{1, 1}, {1, 1}, {1, 1}},
       {},
       false,
       "oFireBall_XL_VFX_1"},
  };
  // Gives the depth of an ordinary body to measure against, so the check on bosses holds the
  // difference of 1 and no fixed depth.
  oEnemy* plain = Boss(oEnemy::StaticType());
  const double plain_depth = plain->Body()->depth;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    // The unchecked cast holds because the table lists boss types alone; a row with an ordinary
    // enemy would make it invalid.
    auto* boss = static_cast<BossEnemy*>(Boss(*c.kind));
    auto* body = dynamic_cast<oWarnedCircle*>(boss->Body());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(boss->word_cover_key, c.cover);
    EXPECT_TRUE(boss->_is_boss);
    EXPECT_EQ(body->_is_boss, 1);
    EXPECT_EQ(body->depth, plain_depth + 1);
    EXPECT_EQ(boss->_threat_level, 1);
    // Both travel with the boss's first state.
    EXPECT_EQ(boss->_init_configs.at(CFG_SPRITE), WireSprite(Sprite(c.sprite)));
    EXPECT_EQ(boss->_init_configs.at(CFG_ALERT_ICON), 41);  // art 86 on the wire
    EXPECT_EQ(body->vfx_object_idx, eng::TypeRegistry::Find(c.defeat));
    EXPECT_EQ(body->_active_sfx, SFX_BOSS_ACTIVE);
    EXPECT_TRUE(body->_active_screen_shake);
    EXPECT_EQ(body->f_color.has_value(), c.has_source_colors);
    for (int state : {ENEMY_STATE_NORMAL, ENEMY_STATE_HIT, ENEMY_STATE_ATTACK}) {
      SCOPED_TRACE(state);
      boss->SetEnemyObjState(state);
      EXPECT_EQ(body->_state, state);
      // The state itself is the index, so the three entries of a row must stay in the order of the
      // state values. For the cloud boss in attack, this picks the scales {-1, 1}, where the first
      // eye is mirrored.
      EXPECT_EQ(body->_eye_offset_list, c.eyes[state]);
      EXPECT_EQ(body->_eye_image_xscale_list, c.eye_scales[state]);
      EXPECT_EQ(body->b_color, c.colors[state]);
    }
  }
}

// What a boss spawner gives every enemy it puts out.
TEST_F(Bosses, EnemiesPutOutByABossAreNeverTargetsAndLeaveNoEffect) {
  struct Case {
    const eng::TypeInfo* boss;
    const char* type;
    const eng::TypeInfo* emits;
    const char* pattern;
    double count;
    double warn;
    std::vector<double> depth_add;  // by spawn
  };
  const Case cases[] = {
      {&oCloud_XL::StaticType(),
       "cloud_s1",
       &oCloud_s::StaticType(),
       "oBossMove_C_03_S01",
       PATTERN_ONCE,
       800,
       {0, 1, 2, 0, 1, 2}},
      {&oCloud_XL::StaticType(),
       "cloud_s2",
       &oCloud_s::StaticType(),
       "oBossMove_C_03_S02",
       PATTERN_ONCE,
       800,
       {0, 0}},
      {&oCloud_XL::StaticType(),
       "cloud_s3",
       &oCloud_s::StaticType(),
       "oBossMove_C_03_S03",
       PATTERN_ONCE,
       800,
       {0, 0, 0}},
      {&oWind_XL::StaticType(),
       "swind01",
       &oWind_s::StaticType(),
       "oBossMove_W_02_S01",
       PATTERN_ONCE,
       0,
       {0, 0}},
      {&oWind_XL::StaticType(),
       "swind02",
       &oWind_s::StaticType(),
       "oBossMove_W_02_S02",
       PATTERN_ONCE,
       0,
       {0, 0}},
      {&oWind_XL::StaticType(),
       "swind04",
       &oWind_s::StaticType(),
       "oBossMove_W_02_S03",
       PATTERN_ONCE,
       0,
       {0, 1, 2, 3}},
      {&oFireBall_XL::StaticType(),
       "f06",
       &oFireBall_s::StaticType(),
       "oBossMove_F_03_S01",
       PATTERN_ONCE,
       0,
       {0, 1}},
      {&oFireBall_XL::StaticType(),
       "f07",
       &oFireBall_s::StaticType(),
       "oBossMove_F_03_S02",
       PATTERN_ONCE,
       0,
       {0}},
      {&oFireBall_XL::StaticType(),
       "f08",
       &oFireBall_m::StaticType(),
       "oBossMove_F_03_S03",
       PATTERN_REPEAT,
       800,
       {0, 1}},
      // Minions: their middle pattern sits second; "f03" by spawn, "f04" by index - 1.
      {&oFireBall_XL::StaticType(),
       "base",
       &oFireBall_XL_Follows::StaticType(),
       "oBossMove_F_Follow_Orbit",
       PATTERN_REPEAT,
       0,
       {0, 1, 2, 3}},
      {&oFireBall_XL::StaticType(),
       "f03",
       &oFireBall_XL_Follows::StaticType(),
       "oBossMove_F_Follow_Orbit_and_stop_02_01",
       PATTERN_REPEAT,
       0,
       {0, 1}},
      {&oFireBall_XL::StaticType(),
       "f04",
       &oFireBall_XL_Follows::StaticType(),
       "oBossMove_F_Follow_Orbit_and_stop_02_03",
       PATTERN_ONCE,
       0,
       {-1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss->name + " " + c.type);
    // Each row starts with no enemies, an empty log and the clock at 1000, so the spawns and log
    // lines examined below come from this row's run.
    for (oEnemy* e : g.world.All<oEnemy>()) g.world.Destroy(e);
    g.world.log().Clear();
    g.SetGameTime(1000);
    oEnemy* boss = Boss(*c.boss);
    oSpawner* s = boss->CreateSpawner(1000, c.type);
    // The depth list also sets how many enemies are put out: six entries for cloud_s1 mean six
    // spawns. It's set before the end time is asked for, so that time is worked out with the row's
    // number in place.
    s->_num_to_spawn = static_cast<double>(c.depth_add.size());
    const auto spawns = Run(boss, s, s->CalculateEndTime() + 40);
    ASSERT_EQ(spawns.size(), c.depth_add.size());
    const bool minion = c.emits == &oFireBall_XL_Follows::StaticType();
    // Depth against a fresh enemy of its kind on the same layer.
    auto* fresh = static_cast<oEnemy*>(g.world.CreateOnLayer(*c.emits, 450, 250, "Instances"));
    // Measuring a fresh enemy leaves just the spawner's addition in the table: for cloud_s1 the
    // fourth enemy is back at the plain depth and the sixth lies 2 above it.
    const double fresh_depth = fresh->Body()->depth;
    g.world.Destroy(fresh);
    for (std::size_t k = 0; k < spawns.size(); ++k) {
      SCOPED_TRACE(k);
      const Spawn& sp = spawns[k];
      ASSERT_TRUE(sp.enemy);
      // As many hammers are bound as the enemy has health, which is how the test recognises an
      // enemy that is not to be a target.
      EXPECT_EQ(sp.bound_hammers, sp.max_health);
      EXPECT_EQ(sp.warn, c.warn);
      EXPECT_FALSE(sp.effect);
      EXPECT_EQ(sp.sfx, SFX_HAZARD_ACTIVE);
      EXPECT_FALSE(sp.shake);
      EXPECT_EQ(sp.body_depth - fresh_depth, c.depth_add[k]);
      // A minion's middle pattern sits between its arrival and its fly-out.
      const std::size_t at = minion ? 1 : 0;
      // Fixes the queue's length before it's indexed: a minion has three patterns, with the one
      // under test at index 1, and the others have that one alone.
      ASSERT_EQ(sp.queue.size(), minion ? 3u : 1u);
      EXPECT_EQ(sp.queue[at].first, boss_pattern_type(c.pattern));
      EXPECT_EQ(sp.queue[at].second, c.count);
    }
    EXPECT_FALSE(g.world.log().Contains("can be hit"));
  }
}

TEST_F(Bosses, TheEndEffectFollowsTheBossWavesOutcome) {
  struct Case {
    const eng::TypeInfo* kind;
    // An undefined outcome has to give the same effect as true; false is the one value in the
    // table that leads to the failure effect.
    eng::Value success;  // undefined: boss mode still runs
    const char* effect;
  };
  const Case cases[] = {
      {&oCloud_XL::StaticType(), eng::Value(), "oCloud_XL_VFX_1"},
      {&oCloud_XL::StaticType(), eng::Value(true), "oCloud_XL_VFX_1"},
      {&oCloud_XL::StaticType(), eng::Value(false), "oCloud_XL_VFX_2"},
      {&oWind_XL::StaticType(), eng::Value(), "oWind_XL_VFX_1"},
      {&oWind_XL::StaticType(), eng::Value(false), "oWind_XL_VFX_2"},
      {&oFireBall_XL::StaticType(), eng::Value(true), "oFireBall_XL_VFX_1"},
      {&oFireBall_XL::StaticType(), eng::Value(false), "oFireBall_XL_VFX_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind->name) + " " + c.effect);
    // Effects outlive the boss that left them, so those of earlier rows are removed first;
    // otherwise the counts at the end would include them.
    for (const char* t : {"oCloud_XL_VFX_1", "oWind_XL_VFX_1", "oFireBall_XL_VFX_1",
                          "oCloud_XL_VFX_2", "oWind_XL_VFX_2", "oFireBall_XL_VFX_2"}) {
      for (eng::Instance* i : g.world.All(*eng::TypeRegistry::Find(t))) g.world.Destroy(i);
    }
    // The outcome is copied into the function, which is installed before the boss dies, since its
    // death is when the effect is chosen.
    g.world.Get<ScoreboardCalls>().BossWaveSuccess = [v = c.success] { return v; };
    oEnemy* boss = Boss(*c.kind, 300, 260);
    RunUntil(g.GameTime() + 1100);  // past the body's warning
    // The boss's destruction is what leaves the effect, so the checks can follow without another
    // frame.
    g.world.Destroy(boss);
    const eng::TypeInfo* want = eng::TypeRegistry::Find(c.effect);
    ASSERT_EQ(g.world.Count(*want), 1);
    const eng::Instance* fx = g.world.First(*want);
    EXPECT_EQ(fx->x, 300);
    EXPECT_EQ(fx->y, 260);
    // The row's own effect already accounts for one, so a total of 1 rules out a second from
    // another boss or for the other outcome.
    EXPECT_EQ(EndEffects(g.world), 1);
  }
}

}  // namespace
