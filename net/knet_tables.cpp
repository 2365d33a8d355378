/*
 * Holds the name tables that give entities, sprites and movement patterns small numbers for the
 * wire, and converts in both directions. A number is a place in a table, so peers agree only while
 * their tables have the same order. Entity and pattern names go through the type registry. Sprite
 * names go through a resolver installed per world, whose answers are kept in that world's record
 * on first use and dropped when another resolver is installed.
 */
#include "net/knet_tables.h"

#include <array>

namespace {

// Entry 8 holds our spare type: nothing makes networked instances of it, but
// the slot stays so that the later entries keep their numbers.
constexpr std::array<std::string_view, 31> kEntities = {
    "oknet_entity",            // 0
    "oPlayer",                 // 1 (announced as oPlayerNetworked, never travels)
    "oPlayerNetworked",        // 2
    "oScoreboard",             // 3
    "oGate",                   // 4
    "oObstacle",               // 5
    "oVerticleOppsite2",       // 6
    "oWarnedCircle",           // 7
    "oknet_spare",             // 8
    "oTween",                  // 9
    "oTween_State",            // 10
    "oHammer",                 // 11
    "oClock",                  // 12
    "oCoin",                   // 13
    "oCollectible",            // 14
    "oCollectible_WaveClear",  // 15
    "oCollectible_BossKey",    // 16
    "oEnemy",                  // 17
    "oCloud_m",                // 18
    "oCloud_s",                // 19
    "oFireBall_m",             // 20
    "oFireBall_s",             // 21
    "oWind_m",                 // 22
    "oWind_s",                 // 23
    "oCloud_XL",               // 24
    "oHammer_Kiss",            // 25
    "oHammer_BossOutro",       // 26
    "oWind_XL",                // 27
    "oHammer_Icecream",        // 28
    "oFireBall_XL",            // 29
    "oHammer_lollipop",        // 30
};

// The numbers in the comments are the art numbers by which the game names
// some of these sprites elsewhere.
constexpr std::array<std::string_view, 42> kSprites = {
    "s_enemy",            // 0: the enemy's default body; fallback of every sprite (283)
    "s_cloud_s",          // 1
    "s_cloud_m",          // 2
    "s_wind_s",           // 3
    "s_wind_m",           // 4
    "s_fireball_s",       // 5
    "s_fireball_m",       // 6
    "s_cloud_xl",         // 7
    "s_wind_xl",          // 8
    "s_fireball_xl",      // 9
    "s_warned",           // 10: warned bodies and the alert animation (232)
    "s_cloud_xl_2",       // 11
    "s_cloud_xl_3",       // 12
    "s_bullet",           // 13: the regular enemies' bullet (184)
    "s_bullet_long",      // 14 (467)
    "s_wind_xl_2",        // 15
    "s_wind_xl_3",        // 16
    "s_fireball_xl_2",    // 17
    "s_fireball_xl_3",    // 18
    "s_minion_1",         // 19
    "s_minion_2",         // 20
    "s_minion_3",         // 21
    "s_fire_ball",        // 22 (29)
    "s_fire_ball_m",      // 23 (170)
    "s_fire_ball_boss",   // 24 (75)
    "s_cloud_drop",       // 25 (303)
    "s_wind_gust",        // 26 (429)
    "s_box_item",         // 27: the box of clocks and hammers (262)
    "s_box_gift",         // 28: the box of special pickups and themed hammers (343)
    "s_heart_arm",        // 29 (115)
    "s_rect_1",           // 30 (379)
    "s_rect_2",           // 31 (408)
    "s_cloud_tear",       // 32
    "s_heart_block_1",    // 33
    "s_heart_block_2",    // 34
    "s_heart_block_3",    // 35
    "s_heart_fire",       // 36
    "s_cloud_bullet",     // 37
    "s_wind_bullet",      // 38
    "s_obstacle",         // 39
    "s_alert_icon",       // 40: the default alert icon at a warning line's tip (285)
    "s_alert_icon_boss",  // 41: the bosses' alert icon (86)
};

// Index = character id. 0 stands for no character, 1 is the default; 1..68
// are the roster, 69 lies beyond it.
constexpr std::array<std::string_view, 70> kPlayerSprites = {
    "s_p00", "s_p01", "s_p02", "s_p03", "s_p04", "s_p05", "s_p06", "s_p07", "s_p08", "s_p09",
    "s_p10", "s_p11", "s_p12", "s_p13", "s_p14", "s_p15", "s_p16", "s_p17", "s_p18", "s_p19",
    "s_p20", "s_p21", "s_p22", "s_p23", "s_p24", "s_p25", "s_p26", "s_p27", "s_p28", "s_p29",
    "s_p30", "s_p31", "s_p32", "s_p33", "s_p34", "s_p35", "s_p36", "s_p37", "s_p38", "s_p39",
    "s_p40", "s_p41", "s_p42", "s_p43", "s_p44", "s_p45", "s_p46", "s_p47", "s_p48", "s_p49",
    "s_p50", "s_p51", "s_p52", "s_p53", "s_p54", "s_p55", "s_p56", "s_p57", "s_p58", "s_p59",
    "s_p60", "s_p61", "s_p62", "s_p63", "s_p64", "s_p65", "s_p66", "s_p67", "s_p68", "s_p69",
};

// Order is meaning here: oSlideIn is 1 and oBossMove_F_Stop is 36, so inserting a name in the
// middle renumbers those after it. The size is written out: one name too many fails to compile,
// but one too few leaves an empty entry at the end.
constexpr std::array<std::string_view, 37> kEnemyPatterns = {
    "oEnemyPattern",    "oSlideIn",         "oLoopPath",        "oLoopCircle",
    "oMove03",          "oMove05",          "oBossMove_C_01_1", "oBossMove_C_01_2",
    "oBossMove_C_01_3", "oBossMove_C_02_1", "oBossMove_C_02_2", "oBossMove_C_02_3",
    "oBossMove_C_03_1", "oBossMove_C_03_2", "oBossMove_C_03_3", "oBossMove_C_Stop",
    "oBossMove_W_01_1", "oBossMove_W_01_2", "oBossMove_W_01_3", "oBossMove_W_02_1",
    "oBossMove_W_02_2", "oBossMove_W_02_3", "oBossMove_W_03_1", "oBossMove_W_03_2",
    "oBossMove_W_03_3", "oBossMove_W_Stop", "oBossMove_F_01_1", "oBossMove_F_01_2",
    "oBossMove_F_01_3", "oBossMove_F_02_1", "oBossMove_F_02_2", "oBossMove_F_02_3",
    "oBossMove_F_03_1", "oBossMove_F_03_2", "oBossMove_F_03_3", "oBossMove_F_Stop_prev",
    "oBossMove_F_Stop",
};

// Numbered apart from the enemy patterns, so the same number means something else here: 1 is
// oAcceleration, not oSlideIn. New names belong at the end.
constexpr std::array<std::string_view, 10> kTweenPatterns = {
    "oStatic",           "oAcceleration",     "oAlertSpriteAnimate", "oMoveAlongAngle",
    "oMoveAround",       "oMoveToStart",      "oMoveToTarget",       "oOrbitToAngle",
    "oPatrolOrthoAngle", "oWarnLineToTarget",
};

// Sprite numbers of the name tables, resolved once per resolver.
struct KnetSpriteTables {
  // May be unset, in which case the names resolve to -1.
  std::function<int(std::string_view name)> find;
  // True once both lists below match `find`; installing a resolver clears it.
  bool resolved = false;
  std::vector<int> sprites;
  std::vector<int> player_sprites;
};

// The result has the length and order of `names`, so a place in it is still the wire number. Names
// that fail to resolve must keep their slot for that reason, and are not skipped.
std::vector<int> Resolve(eng::World& world, std::span<const std::string_view> names) {
  const auto& find = world.Get<KnetSpriteTables>().find;
  std::vector<int> out;
  out.reserve(names.size());
  for (std::string_view name : names) out.push_back(find ? find(name) : -1);
  return out;
}

KnetSpriteTables& Tables() {
  eng::World& world = eng::World::Current();
  KnetSpriteTables& t = world.Get<KnetSpriteTables>();
  // Resolving waits for the first use. If that comes before a resolver is installed, lists full of
  // -1 are kept until knet_set_sprite_resolver clears the flag.
  if (!t.resolved) {
    // The flag is still false while the resolver runs, so a resolver that asks for these tables
    // would start the work again without end.
    t.sprites = Resolve(world, kSprites);
    t.player_sprites = Resolve(world, kPlayerSprites);
    t.resolved = true;
  }
  return t;
}

// No sprite (-1) travels as 0 like any other unknown sprite, even while some
// entries are unresolved and so hold -1 themselves.
std::int64_t SpriteId(const std::vector<int>& table, int sprite) {
  // If s_bullet were unresolved, entry 13 would hold -1, and looking up -1 could then send a
  // bullet where there is no sprite.
  return sprite < 0 ? 0 : find_knet_id(table, sprite);
}

const eng::TypeInfo* TypeOf(std::string_view name) {
  return eng::TypeRegistry::Find(name);
}

std::string_view NameOf(const eng::TypeInfo* type) {
  // The view borrows the type's own name, so it must not outlive the type; a null type gives an
  // empty one.
  return type ? std::string_view(type->name) : std::string_view();
}

}  // namespace

std::vector<std::string> knet_entities() {
  // Copies the names into strings that the caller owns. knet_entity_type works on the list it is
  // given, not on kEntities, so the list passed there has to keep this order.
  return {kEntities.begin(), kEntities.end()};
}

std::map<std::string, std::string> knet_mapped_entities() {
  // Maps a local type to the one announced in its place: a player goes out under the name at entry
  // 2, not the one at entry 1.
  return {{"oPlayer", "oPlayerNetworked"}};
}

const eng::TypeInfo* knet_entity_type(const std::vector<std::string>& entities, std::int64_t type) {
  // Compared as signed numbers before the cast, which would turn -1 into a huge index. With the 31
  // names above, 11 gives oHammer and 31 gives null.
  if (type < 0 || type >= static_cast<std::int64_t>(entities.size())) return nullptr;
  return TypeOf(entities[static_cast<std::size_t>(type)]);
}

void knet_set_sprite_resolver(eng::World& world, std::function<int(std::string_view)> find) {
  KnetSpriteTables& t = world.Get<KnetSpriteTables>();
  t.find = std::move(find);
  // Nothing is resolved here. The old numbers stay in the lists until the next use, which rebuilds
  // both. The world is the one passed in, whereas the getters below read the current one.
  t.resolved = false;
}

std::span<const std::string_view> knet_sprite_names() {
  return kSprites;
}
std::span<const std::string_view> knet_player_sprite_names() {
  return kPlayerSprites;
}
// The reference points into the current world's record, and its contents are replaced after a new
// resolver is installed, so copy what has to last.
const std::vector<int>& knet_sprites() {
  return Tables().sprites;
}
const std::vector<int>& knet_player_sprites() {
  return Tables().player_sprites;
}

// Sprite indexes are local, so the table place travels instead. If the resolver gives 57 for
// s_minion_1, the number sent is 19, and the receiver's own table turns 19 into its index for that
// name.
std::int64_t knet_spr_id(int sprite) {
  return SpriteId(knet_sprites(), sprite);
}
int knet_sprite_index(std::int64_t id) {
  return find_asset_idx(knet_sprites(), id);
}
// Player sprites have their own numbering: 13 is s_p13 here but s_bullet in the general table. A
// number must be decoded by the function that matches its encoder.
std::int64_t knet_player_spr_id(int sprite) {
  return SpriteId(knet_player_sprites(), sprite);
}
int knet_player_spr_index(std::int64_t id) {
  return find_asset_idx(knet_player_sprites(), id);
}

std::span<const std::string_view> knet_enemy_pattern_objs() {
  return kEnemyPatterns;
}
std::int64_t to_enemy_pattern_id(std::string_view pattern) {
  return find_knet_id(kEnemyPatterns, pattern);
}
std::int64_t to_enemy_pattern_id(const eng::TypeInfo* pattern) {
  // No pattern is sent as 0, which is also the place of oEnemyPattern, so the receiver cannot tell
  // the two apart.
  return pattern ? to_enemy_pattern_id(NameOf(pattern)) : 0;
}
const eng::TypeInfo* to_enemy_pattern_obj_id(std::int64_t id) {
  // Goes from number to name to registered type. The caller has to handle null, which the registry
  // gives for a name it does not know.
  return TypeOf(find_asset_idx(kEnemyPatterns, id));
}

std::span<const std::string_view> pattern_objs() {
  return kTweenPatterns;
}
std::int64_t to_tween_pattern_id(std::string_view pattern) {
  return find_knet_id(kTweenPatterns, pattern);
}
std::int64_t to_tween_pattern_id(const eng::TypeInfo* pattern) {
  // Null shares 0 with oStatic, so a missing pattern arrives as that one.
  return pattern ? to_tween_pattern_id(NameOf(pattern)) : 0;
}
const eng::TypeInfo* to_tween_pattern_obj_id(std::int64_t id) {
  // Number 5, for example, leads to oMoveToStart and from there to its type in the registry.
  return TypeOf(find_asset_idx(kTweenPatterns, id));
}
