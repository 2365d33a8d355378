/*
 * Describes the game's part of the saved record in one constant table and builds a fresh record
 * from it. The same rows supply the defaults for a new record and the rules and order for a merge,
 * so a field is added or changed in one place. Row order and merge order are separate: coins is
 * the fourth row but merges at step 3, while char_id is the sixth and merges at step 1. A table
 * whose steps fail the compile-time check does not build.
 */
#include "core/RUQ_GameData.h"

#include "core/helper_fn.h"

namespace {

using D = kvl_default;
using M = kvl_merge;
// Keep the default char_id, 1, in this list, so that a new record starts with a character it has
// unlocked.
constexpr double kFirstCharacters[] = {1, 2, 3, 4};
// The game's own fields, after the base's six; the merge runs them by step,
// after the base's merge.
// clang-format off
constexpr kvl_field kGameFields[] = {
    // name               default                          merge         step
    {"time_install",      D::Number(KVL_NONE),             M::kTheirs,   5},   // then now, when 0 or less
    {"games_entered",     D::Number(0),                    M::kMax,      9},
    {"games_played",      D::Number(0),                    M::kMax,      10},
    {"coins",             D::Number(1500),                 M::kTheirs,   3},
    {"hiscore",           D::Filled(kHiscoreSlots, 0),     M::kArrayMax, 11},
    {"char_id",           D::Number(1),                    M::kTheirs,   1},
    {"char_unlocked",     D::List(kFirstCharacters),       M::kUnion,    18},  // ours first
    {"mission",           D::Filled(2, KVL_NONE),          M::kTheirs,   2},   // id, progress
    {"mission_ts",        D::Number(KVL_NONE),             M::kTheirs,   7},
    {"mission_count",     D::Number(0),                    M::kTheirs,   8},
    {"gifts",             D::Filled(kGiftTypes, KVL_NONE), M::kArrayMax, 12},
    {"gift_caps",         D::Filled(kGiftTypes, KVL_NONE), M::kArrayMax, 13},
    {"gift_counts",       D::Filled(kGiftTypes, 0),        M::kTheirs,   6},
    {"item_level",        D::Filled(kItemCount, 1),        M::kArrayMax, 14},
    {"item_count",        D::Filled(kItemCount, 0),        M::kTheirs,   4},   // 1000 = unlimited
    {"item_selected",     D::Filled(kItemCount, 0),        M::kArrayMax, 15},
    {"cover_data",        D::Filled(kCoverSlots, 0),       M::kArrayMax, 16},
    {"achievement_steps", D::Filled(kAchievementCount, 0), M::kArrayMax, 17},
};
// clang-format on
static_assert(kvl_merge_steps_ok(kGameFields));

}  // namespace

std::span<const kvl_field> RUQ_GameData_fields() {
  // The span views the static table without copying it, so it stays valid for the whole run.
  return kGameFields;
}

eng::Value RUQ_GameData(double play_time) {
  // The base record has to exist first, because the next call fills the game's defaults into it.
  eng::Value r = kvl_gamedata(play_time);
  kvl_gamedata_set_defaults(r, kGameFields, play_time);
  return r;
}
