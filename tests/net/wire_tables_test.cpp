// Every wire table written out here by hand, row by row, apart from the code's
// own tables: both ends of a link run the same build, so a changed width, an
// added parameter or two swapped entries would pass every round trip and only
// show against an older build or the other platform. These lists are the
// contract; change one only together with the protocol.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/oKVL_PeerDiscoverer.h"

namespace {

// The tags by their numbers on the wire.
constexpr int U8 = 1, U16 = 3, U32 = 5;

// Width 0 has two meanings: a known tag of variable length, such as a string or a list, and a tag
// that does not exist. A caller can't tell them apart by width alone.
TEST(WireTables, ValueTagsAndWidths) {
  struct Case {
    int tag, constant;
    std::size_t width;  // 0: variable
  };
  const Case cases[] = {
      {1, KNET_U8, 1},  {3, KNET_U16, 2},     {5, KNET_U32, 4},
      {8, KNET_F32, 4}, {11, KNET_STRING, 0}, {13, KNET_U32_LIST, 0},
  };
  // The literal tag is compared with the constant and then used for the lookup, so renumbering a
  // constant fails even if the width table was changed along with it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(c.constant, c.tag);
    EXPECT_EQ(knet_tag_width(c.tag), c.width);
  }
  // The numbers between and just past the used tags, and the largest byte.
  for (int tag : {0, 2, 4, 6, 7, 9, 10, 12, 14, 255}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(knet_tag_width(tag), 0u);
  }
}

// The labels are padded with spaces to nine characters, the length of OPERATION, and the
// comparison includes the padding. The fallback for an unknown type is nine characters long too.
TEST(WireTables, MessageTypesAndLabels) {
  struct Case {
    int type, constant;
    std::string_view label;
  };
  const Case cases[] = {
      {1, KNET_STATUS, "STATUS   "},    {2, KNET_EVENT, "EVENT    "},
      {3, KNET_OPERATION, "OPERATION"}, {4, KNET_OP_RESULT, "OP_RESULT"},
      {5, KNET_ENTITY, "ENTITY   "},    {6, KNET_ACK, "ACK      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.constant, c.type);
    EXPECT_EQ(knet_msg_string(c.type), c.label);
  }
  // 0 and 7 are the neighbours of the valid range 1 to 6; -1 and 255 are the same byte but arrive
  // as different ints, and both must give the fallback.
  for (int type : {0, 7, 255, -1}) EXPECT_EQ(knet_msg_string(type), "$unknown$");
}

// A number is unique only within its message type: 255 is a status, an event, an operation, a
// result and an entity code at once. Repeated numbers in this list are therefore no mistake, and a
// code has to be read together with its type.
TEST(WireTables, NamedCodesKeepTheirNumbers) {
  struct Case {
    const char* name;
    int constant, number;
  };
  const Case cases[] = {
      {"KNET_STATUS_CONNECTED", KNET_STATUS_CONNECTED, 255},
      {"KNET_STATUS_DISCONNECTED", KNET_STATUS_DISCONNECTED, 254},
      {"KNET_EVENT_ROOM_ENTERED", KNET_EVENT_ROOM_ENTERED, 255},
      {"KNET_EVENT_ROOM_LEFT", KNET_EVENT_ROOM_LEFT, 254},
      {"KNET_EVENT_ROOM_LOADING", KNET_EVENT_ROOM_LOADING, 245},
      {"KNET_EVENT_ROOM_LOADED", KNET_EVENT_ROOM_LOADED, 244},
      {"KNET_EVENT_TIME_RESYNC", KNET_EVENT_TIME_RESYNC, 243},
      {"KNET_OP_JOIN", KNET_OP_JOIN, 255},
      {"KNET_OP_LEAVE", KNET_OP_LEAVE, 254},
      {"KNET_OP_RAISE_EVENT", KNET_OP_RAISE_EVENT, 253},
      {"KNET_OP_TIME_SYNC", KNET_OP_TIME_SYNC, 250},
      {"KNET_OP_RESULT_JOIN", KNET_OP_RESULT_JOIN, 255},
      {"KNET_OP_RESULT_LEAVE", KNET_OP_RESULT_LEAVE, 254},
      {"KNET_OP_RESULT_RAISE_EVENT", KNET_OP_RESULT_RAISE_EVENT, 253},
      {"KNET_OP_RESULT_TIME_SYNC", KNET_OP_RESULT_TIME_SYNC, 250},
      {"KNET_ENTITY_UPDATE", KNET_ENTITY_UPDATE, 255},
      {"KNET_ENTITY_DESTROY", KNET_ENTITY_DESTROY, 254},
      {"KNET_EVENT_THEME", KNET_EVENT_THEME, 88},
      {"KNET_EVENT_PLAYER_RESCUE", KNET_EVENT_PLAYER_RESCUE, 89},
      {"KNET_EVENT_BOSS_MODE", KNET_EVENT_BOSS_MODE, 90},
      {"KNET_EVENT_PLAYER_ITEMS", KNET_EVENT_PLAYER_ITEMS, 93},
      {"KNET_EVENT_PLAYER_DASH", KNET_EVENT_PLAYER_DASH, 94},
      {"KNET_EVENT_COLLECTIBLE", KNET_EVENT_COLLECTIBLE, 95},
      {"KNET_EVENT_CLOCK", KNET_EVENT_CLOCK, 96},
      {"KNET_EVENT_PLAYER_DEATH", KNET_EVENT_PLAYER_DEATH, 97},
      {"KNET_EVENT_HAMMER_HIT", KNET_EVENT_HAMMER_HIT, 99},
      {"KNET_EVENT_COIN", KNET_EVENT_COIN, 100},
      {"KNET_EVENT_LOBBY_UPDATE", KNET_EVENT_LOBBY_UPDATE, 197},
      {"KNET_EVENT_PAUSE_GAME", KNET_EVENT_PAUSE_GAME, 198},
      {"KNET_OP_TEAM_STATE", KNET_OP_TEAM_STATE, 197},
      {"KNET_OP_PAUSE_GAME", KNET_OP_PAUSE_GAME, 198},
      {"KNET_OP_CHANGE_CHARACTER", KNET_OP_CHANGE_CHARACTER, 199},
      {"KNET_OP_START_GAME", KNET_OP_START_GAME, 200},
      {"KNET_OP_RESULT_START_GAME", KNET_OP_RESULT_START_GAME, 200},
      // Ports, channels and the packet's fixed parts.
      {"KNET_GAME_PORT", KNET_GAME_PORT, 52020},
      {"KNET_CHANNEL_ALL", KNET_CHANNEL_ALL, 255},
      {"KNET_CHANNEL_ROOM", KNET_CHANNEL_ROOM, 253},
      {"KNET_ALL_PEERS", KNET_ALL_PEERS, -255},
      {"KNET_HEADER_SIZE", static_cast<int>(KNET_HEADER_SIZE), 6},
      {"KNET_PING_BYTE", KNET_PING_BYTE, 255},
  };
  // Each row pairs the constant with a hand-written number, so the trace names the constant that
  // moved.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.constant, c.number);
  }
}

// Every (type, code) that carries parameters; every other pair carries none.
TEST(WireTables, MessageParameters) {
  struct Row {
    int type, code;
    KnetTags tags;
  };
  // The order of the tags is the order of the values in the message, so swapping two tags of
  // different width shifts what a receiver reads even though the total size stays the same. The
  // join row, for example, takes 1 + 4 * 2 = 9 bytes of values.
  const std::vector<Row> rows = {
      // Framework codes.
      {3, 255, {U8, U16, U16, U16, U16}},  // join: the discovery summary's layout
      {3, 253, {U8, U8}},                  // raise event: code, target
      {4, 255, {U8, U8}},                  // join result: success, owner number
      {4, 254, {U8}},
      {4, 253, {U8, U8}},
      {4, 250, {U32}},            // time answer: host clock
      {5, 255, {U32, U32, U16}},  // entity update: master id, origin id, type
      {5, 254, {U32, U32}},       // entity destroy
      // Game codes.
      {2, 88, {U8}},                                           // theme
      {2, 89, {U32, U8, U8, U16, U16, U8}},                    // rescue
      {2, 90, {U32, U32, U8, U8}},                             // boss mode
      {2, 93, {U8, U16, U16, U16, U16, U16}},                  // player items
      {2, 94, {U32, U16, U8}},                                 // dash
      {2, 95, {U32, U16, U8, U8, U8, U8}},                     // collectible
      {2, 96, {U32, U16, U8, U8}},                             // clock
      {2, 97, {U32, U8, U8, U16, U16, U8}},                    // death
      {2, 98, {U32, U16, U8, U8}},                             // in the table only
      {2, 99, {U32, U16, U8, U8}},                             // hammer hit
      {2, 100, {U32, U16, U8}},                                // coin
      {2, 197, {U8, U8, U16, U16, U16, U16, U8, U8, U8, U8}},  // lobby update
      {2, 198, {U8}},                                          // pause (host to peers)
      {3, 197, {U8}},                                          // team state
      {3, 198, {U8}},                                          // pause request
      {3, 199, {U16}},                                         // change character
      {3, 200, {U16}},                                         // start game
      {4, 200, {U8, U16}},                                     // start refused
  };
  std::map<std::pair<int, int>, KnetTags> expected;
  // Assigning by key lets a later row replace an earlier one with the same type and code, without
  // any error.
  for (const Row& r : rows) expected[{r.type, r.code}] = r.tags;
  // Catches such a duplicate: two rows for (2, 96) would leave the map one entry short of the
  // list. The test stops here, since the comparison below would run against an incomplete
  // contract.
  ASSERT_EQ(expected.size(), rows.size());
  // Types and codes run past both ends of what is in use. Code -1 is useful because it becomes 255
  // when cut to a byte: a lookup that did so would find the join parameters for (3, -1), where no
  // row exists.
  for (int type = -1; type <= 8; ++type) {
    for (int code = -1; code <= 256; ++code) {
      SCOPED_TRACE(std::to_string(type) + "/" + std::to_string(code));
      // The result is a pointer into the table, or null for a pair without parameters.
      const KnetTags* got = knet_get_param_types(type, code);
      auto it = expected.find({type, code});
      if (it == expected.end()) {
        // A pair without a row must give null; an empty list would fail here. An entry added to
        // the table but not to the rows above is caught at this point.
        EXPECT_EQ(got, nullptr);
      } else {
        // Must be an ASSERT, because the next line dereferences the pointer. It ends the whole
        // test at the first missing row, so later pairs are not reported in that run.
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, it->second);
      }
      // Entity codes can be looked up in a second way, and both must agree for each code tried,
      // also for those without parameters.
      if (type == 5) {
        const KnetTags* builtin = knet_entity_builtin(code);
        // Null on either side counts as an empty list here, which makes both lookups comparable
        // without dereferencing null. For type 5 the strict null check has already been made
        // above.
        EXPECT_EQ(builtin ? *builtin : KnetTags{}, got ? *got : KnetTags{});
      }
    }
  }
}

// The sizes depend on each other: one U8 and four U16 make the 9 summary bytes, and 37 + 9 = 46 is
// the whole advert. The 36 bytes of the id leave one more byte before the summary. The layout
// equals the join parameters in the table above, so a change to one has to be made in both.
TEST(WireTables, DiscoverySummaryAndAdvert) {
  EXPECT_EQ(knet_get_disc_msg_format(), (std::vector<int>{U8, U16, U16, U16, U16}));
  EXPECT_EQ(knet_get_disc_msg_size(), 9);
  EXPECT_EQ(oKVL_PeerDiscoverer::kPort, 58085);
  EXPECT_EQ(oKVL_PeerDiscoverer::kAdvertSize, 46u);
  EXPECT_EQ(oKVL_PeerDiscoverer::kIdLength, 36u);
  EXPECT_EQ(oKVL_PeerDiscoverer::kSummaryOffset, 37u);
  EXPECT_EQ(oKVL_PeerDiscoverer::kSummarySize, 9u);
}

// Compares a table with the expected names position by position. It takes any table that std::size
// accepts and whose entries convert to std::string. It returns void because the ASSERT macros
// leave the function with a plain return.
template <class Table>
void ExpectRows(const Table& got, const std::vector<std::string>& want) {
  // Comes before the loop so that want[i] can't run past the end. A failure leaves only this
  // helper; the calling test goes on with its next line.
  ASSERT_EQ(std::size(got), want.size());
  std::size_t i = 0;
  for (const auto& entry : got) {
    // The trace gives the position, which is the number that has changed its meaning.
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(entry), want[i]);
    ++i;
  }
}

// The position in the list is the type number. A name inserted or removed in the middle renumbers
// all that follow: without the spare slot 8, oTween would move from 9 to 8. New types therefore go
// at the end.
TEST(WireTables, EntityTypes) {
  const std::vector<std::string> want = {
      "oknet_entity",            // 0
      "oPlayer",                 // 1
      "oPlayerNetworked",        // 2
      "oScoreboard",             // 3
      "oGate",                   // 4
      "oObstacle",               // 5
      "oVerticleOppsite2",       // 6
      "oWarnedCircle",           // 7
      "oknet_spare",             // 8: our spare slot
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
  ExpectRows(knet_entities(), want);
  // Compared as a whole map, so an additional pair fails just as a missing one does.
  EXPECT_EQ(knet_mapped_entities(),
            (std::map<std::string, std::string>{{"oPlayer", "oPlayerNetworked"}}));
}

// Which art fills each slot is ours; the slots with a role are marked.
TEST(WireTables, Sprites) {
  // Both the names and their positions are fixed. Exchanging two sprites keeps the length the same
  // and is caught only by the comparison of each row.
  const std::vector<std::string> want = {
      "s_enemy",            // 0: default body, fallback
      "s_cloud_s",          // 1
      "s_cloud_m",          // 2
      "s_wind_s",           // 3
      "s_wind_m",           // 4
      "s_fireball_s",       // 5
      "s_fireball_m",       // 6
      "s_cloud_xl",         // 7
      "s_wind_xl",          // 8
      "s_fireball_xl",      // 9
      "s_warned",           // 10: warned bodies, alert animation
      "s_cloud_xl_2",       // 11
      "s_cloud_xl_3",       // 12
      "s_bullet",           // 13: regular enemies' bullet
      "s_bullet_long",      // 14
      "s_wind_xl_2",        // 15
      "s_wind_xl_3",        // 16
      "s_fireball_xl_2",    // 17
      "s_fireball_xl_3",    // 18
      "s_minion_1",         // 19
      "s_minion_2",         // 20
      "s_minion_3",         // 21
      "s_fire_ball",        // 22
      "s_fire_ball_m",      // 23
      "s_fire_ball_boss",   // 24
      "s_cloud_drop",       // 25
      "s_wind_gust",        // 26
      "s_box_item",         // 27: clocks and hammers
      "s_box_gift",         // 28: special pickups, themed hammers
      "s_heart_arm",        // 29
      "s_rect_1",           // 30
      "s_rect_2",           // 31
      "s_cloud_tear",       // 32
      "s_heart_block_1",    // 33
      "s_heart_block_2",    // 34
      "s_heart_block_3",    // 35
      "s_heart_fire",       // 36
      "s_cloud_bullet",     // 37
      "s_wind_bullet",      // 38
      "s_obstacle",         // 39
      "s_alert_icon",       // 40: default alert icon
      "s_alert_icon_boss",  // 41: bosses' alert icon
  };
  ExpectRows(knet_sprite_names(), want);
}

TEST(WireTables, Characters) {
  // Character id = position: 0 no character, 1 the default, 1..68 the roster.
  std::vector<std::string> want;
  // Builds s_p00 to s_p69, 70 names. The last one, 69, lies past the roster but still belongs to
  // the table's length.
  for (int id = 0; id < 70; ++id) {
    char name[8];
    // Two digits with a leading zero: id 7 gives s_p07. The result is five characters and the
    // terminator, which fits the eight bytes.
    std::snprintf(name, sizeof name, "s_p%02d", id);
    want.emplace_back(name);
  }
  ExpectRows(knet_player_sprite_names(), want);
}

TEST(WireTables, EnemyPatterns) {
  // The C and W moves fill blocks of ten, 6 to 15 and 16 to 25: three groups of three and then the
  // stop. C_02_3, for example, is 6 + 3 + 2 = 11. The F block has eleven, since Stop_prev at 35
  // comes before Stop at 36, so the stop's place can't be computed the same way for all three.
  const std::vector<std::string> want = {
      "oEnemyPattern",          // 0
      "oSlideIn",               // 1
      "oLoopPath",              // 2
      "oLoopCircle",            // 3
      "oMove03",                // 4
      "oMove05",                // 5
      "oBossMove_C_01_1",       // 6
      "oBossMove_C_01_2",       // 7
      "oBossMove_C_01_3",       // 8
      "oBossMove_C_02_1",       // 9
      "oBossMove_C_02_2",       // 10
      "oBossMove_C_02_3",       // 11
      "oBossMove_C_03_1",       // 12
      "oBossMove_C_03_2",       // 13
      "oBossMove_C_03_3",       // 14
      "oBossMove_C_Stop",       // 15
      "oBossMove_W_01_1",       // 16
      "oBossMove_W_01_2",       // 17
      "oBossMove_W_01_3",       // 18
      "oBossMove_W_02_1",       // 19
      "oBossMove_W_02_2",       // 20
      "oBossMove_W_02_3",       // 21
      "oBossMove_W_03_1",       // 22
      "oBossMove_W_03_2",       // 23
      "oBossMove_W_03_3",       // 24
      "oBossMove_W_Stop",       // 25
      "oBossMove_F_01_1",       // 26
      "oBossMove_F_01_2",       // 27
      "oBossMove_F_01_3",       // 28
      "oBossMove_F_02_1",       // 29
      "oBossMove_F_02_2",       // 30
      "oBossMove_F_02_3",       // 31
      "oBossMove_F_03_1",       // 32
      "oBossMove_F_03_2",       // 33
      "oBossMove_F_03_3",       // 34
      "oBossMove_F_Stop_prev",  // 35
      "oBossMove_F_Stop",       // 36
  };
  ExpectRows(knet_enemy_pattern_objs(), want);
}

TEST(WireTables, TweenPatterns) {
  // These numbers are separate from the enemy patterns: 1 is oAcceleration here and oSlideIn
  // there. Apart from oStatic the names happen to be in alphabetical order, but sorting the table
  // would move oStatic from 0 to 8 and renumber the seven names after it, and two tables sorted
  // alike would still agree with each other.
  const std::vector<std::string> want = {
      "oStatic",              // 0
      "oAcceleration",        // 1
      "oAlertSpriteAnimate",  // 2
      "oMoveAlongAngle",      // 3
      "oMoveAround",          // 4
      "oMoveToStart",         // 5
      "oMoveToTarget",        // 6
      "oOrbitToAngle",        // 7
      "oPatrolOrthoAngle",    // 8
      "oWarnLineToTarget",    // 9
  };
  ExpectRows(pattern_objs(), want);
}

}  // namespace
