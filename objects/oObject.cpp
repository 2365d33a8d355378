/*
 * Runs a timed object whose attached patterns are stepped three times a frame against a start time
 * and a clock that can be paused. Creation stamps the start and a default lifetime; the late pass
 * destroys the object once that lifetime ends or it leaves the margin around the screen. For the
 * network, a snapshot writes six fixed values, then the configuration map, then the pattern list,
 * and applying a state reads them back in that order. The registered type list, the writer and the
 * reader therefore have to change together.
 */
#include "objects/oObject.h"

#include <algorithm>
#include <cmath>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_obj_id.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/knet_time.h"
#include "net/oknet_game.h"
#include "objects/oMovePatterns.h"

ENG_REGISTER(oObject);

namespace {

[[maybe_unused]] const bool obj_id_reader_registered = [] {
  knet_register_obj_id_reader(
      "oObject", [](const eng::Instance& i) { return static_cast<const oObject&>(i)._obj_id; },
      true);
  // u16 id, u8 depth, u16 sprite, u16 x, u16 y, u32 init time, u8 N, N x u32
  // entries, u8 M, M x u32 pattern ids.
  knet_register_state_types("oObject", {KNET_U16, KNET_U8, KNET_U16, KNET_U16, KNET_U16, KNET_U32,
                                        KNET_U8, KNET_U32_LIST, KNET_U8, KNET_U32_LIST});
  return true;
}();

constexpr ColorPair Pair(std::uint32_t fill, std::uint32_t border) {
  auto c = [](std::uint32_t rgb) {
    // Each byte becomes a fraction of 1: 0xFFCC00 gives r = 255/255 = 1, g = 204/255 = 0.8, b = 0.
    return ShaderColor{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       (rgb & 0xFF) / 255.0};
  };
  return {c(fill), c(border)};
}

std::array<ColorPair, 31> MakeColorList() {
  std::array<ColorPair, 31> l = {
      Pair(0xFFFF00, 0xFFCC00), Pair(0xFFCC00, 0xFFA200), Pair(0x00DEFF, 0x00B2FF),
      Pair(0x009AFF, 0x0088FF), Pair(0x0048FF, 0x0500DB), Pair(0x8400FF, 0x6400C2),
      Pair(0x00FF6C, 0x00F90A), Pair(0x5DB900, 0x4C9800), Pair(0xFFB0FF, 0xFF80FF),
      Pair(0xFF00B4, 0xC60090), Pair(0xFF3C00, 0xC90000), Pair(0x00FFFF, 0x00C0FF),
      Pair(0x00FFD5, 0x00CDAB), Pair(0x00FFAA, 0x00CD99), Pair(0x00FF80, 0x00C864),
      Pair(0x00FF55, 0x00BE41), Pair(0x2BFF00, 0x22CA00), Pair(0x80FF00, 0x69D200),
      Pair(0xAAFF00, 0x87C800), Pair(0xD5FF00, 0xA7C800), Pair(0xFFFF00, 0xFFCC00),
      Pair(0xFFD400, 0xFFB400), Pair(0xFFAA00, 0xFF8A00), Pair(0xFF7F00, 0xDE5400),
      Pair(0xFF5500, 0xD83D00), Pair(0xFF2A00, 0xC80000), Pair(0xFF002A, 0xC30020),
      Pair(0xFF007F, 0xBE005F), Pair(0xFF00D4, 0xBB009B), Pair(0xFF00FF, 0xC300C3),
      Pair(0xD500FF, 0xA200C2),
  };
  // The hex form above yields 249/255, about 0.976, so the exact fraction has to be written over
  // it before the list is returned.
  l[6].border.g = 0.978;  // the one border given as a fraction
  return l;
}

}  // namespace

// Works before OnCreate too: until the cache pointer is set, the lookup goes through the world
// alone.
double oObject::GameTime(double def) const {
  return clock_cache_ ? knet_game_time(world(), *clock_cache_, def) : knet_game_time(world(), def);
}

const std::array<ColorPair, 31>& oObject::color_list() {
  static const std::array<ColorPair, 31> list = MakeColorList();
  return list;
}

void oObject::OnCreate() {
  // Asked several times per object and frame: the world's cache at hand.
  clock_cache_ = &knet_game_clock_cache(world());
  // Needs the cache pointer from the line above. The lifetime is then stored as an ordinary entry,
  // so it travels with the map even if nobody changes it.
  init_timestamp = GameTime(0);
  SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
}

void oObject::OnDestroy() {
  // Storage goes with the instance at the end of the frame: a pattern pass
  // that destroyed its host may still be running.
  _destroyed = true;
}

std::string oObject::GetDebugName() const {
  return type().name + "(" + std::to_string(id());
}

// Copies the pause bookkeeping but not init_timestamp: the target keeps its own start and
// subtracts the same paused time.
void oObject::CopyTimeState(const oObject* from, oObject* to) {
  if (!from || !to) return;
  to->time_skipping = from->time_skipping;
  to->time_skipped = from->time_skipped;
  to->time_skip_start = from->time_skip_start;
  to->time_skip_end = from->time_skip_end;
}

// Keys outside 0..CFG_KEY_MAX are dropped. The keys in the switch also change a live field at
// once; the others only wait in the map until somebody reads them.
void oObject::SetPatternConfig(int key, double value) {
  if (key < 0 || key > CFG_KEY_MAX) return;
  switch (key) {
    case CFG_SPRITE:
      sprite_index = mask_index = knet_sprite_index(WireInt(value));
      break;
    case CFG_FLIP_X:
      image_xscale = value == 0 ? -1 : 1;
      break;
    case CFG_FLIP_Y:
      image_yscale = value == 0 ? -1 : 1;
      break;
    case CFG_ANGLE:
      image_angle = value;
      break;
    case CFG_COLOR:
      // A colour outside the list keeps the current look, though the number is still stored below.
      if (value >= 0 && value < static_cast<double>(color_list().size())) {
        color_index = static_cast<int>(value);
        b_color = color_list()[static_cast<std::size_t>(color_index)];
      }
      break;
    default:
      break;
  }
  _pattern_configs[key] = value;
}

double oObject::GetPatternConfig(int key, double def) const {
  auto it = _pattern_configs.find(key);
  return it == _pattern_configs.end() ? def : it->second;
}

void oObject::BatchSetPatternConfigs(const std::vector<double>& pairs) {
  // An unpaired last element is ignored: five numbers set two entries.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    SetPatternConfig(static_cast<int>(pairs[i]), pairs[i + 1]);
  }
}

// oStatic has to be registered as a pattern itself, because the fallback's lookup result is used
// without another test. The duplicate check comes after the fallback, so two unknown types attach
// oStatic once.
void oObject::InitPattern(const eng::TypeInfo* type) {
  const Pattern* pattern = type ? FindPattern(*type) : nullptr;
  if (!pattern) {
    type = &oStatic::StaticType();
    pattern = FindPattern(*type);
  }
  if (HasPattern(*type)) return;
  // The slot is in the list before Create runs, so Create can already find its own pattern and
  // state. The state lives on the heap, so the raw pointer stays valid if Create attaches more
  // patterns and the vector grows.
  _pattern_list.push_back({type, pattern, pattern->MakeState()});
  PatternState* state = _pattern_list.back().state.get();
  world().RunAs(this, [&] {
    run_object_event_safe(type, ev_create, 0, [&] { pattern->Create(*this, state); });
  });
}

void oObject::RemovePattern(const eng::TypeInfo* type) {
  if (!type) return;
  auto it = std::find_if(_pattern_list.begin(), _pattern_list.end(),
                         [&](const PatternSlot& s) { return s.type == type; });
  if (it == _pattern_list.end()) return;
  // A handler may be removing its own pattern while it still uses this state, so ownership moves
  // to retired_ instead of ending here.
  if (it->state) retired_.push_back(std::move(it->state));
  _pattern_list.erase(it);
}

bool oObject::HasPattern(const eng::TypeInfo& type) const {
  return std::any_of(_pattern_list.begin(), _pattern_list.end(),
                     [&](const PatternSlot& s) { return s.type == &type; });
}

void oObject::RunPatterns(void (Pattern::*handler)(oObject&, PatternState*) const, int kind,
                          int number) {
  // An index rather than an iterator, because handlers may attach or remove patterns and so
  // invalidate iterators. Pattern and state are copied to locals for the same reason.
  for (std::size_t i = 0; i < _pattern_list.size() && !_destroyed; ++i) {
    const Pattern* pattern = _pattern_list[i].pattern;
    PatternState* state = _pattern_list[i].state.get();
    run_object_event_safe(_pattern_list[i].type, kind, number,
                          [&] { (pattern->*handler)(*this, state); });
  }
}

void oObject::OnEarlyUpdate() {
  // Frees the removed states before this frame's first pass, when no handler of this object holds
  // one.
  retired_.clear();
  RunPatterns(&Pattern::EarlyUpdate, ev_step, ev_step_begin);
}

void oObject::OnUpdate() {
  RunPatterns(&Pattern::Update, ev_step, ev_step_normal);
}

void oObject::OnLateUpdate() {
  RunPatterns(&Pattern::LateUpdate, ev_step, ev_step_end);
  if (_destroyed) return;
  // Pauses lengthen life, since the clock leaves them out: start 5000, lifetime 2000 and 300 spent
  // paused end the object at game time 7300. CFG_FOREVER is no special case, just a lifetime of
  // about 4.7 hours.
  if (GetCurrTimestamp() >= init_timestamp + GetPatternConfig(CFG_LIFETIME, CFG_FOREVER)) {
    world().Destroy(this);
    return;
  }
  if (!point_in_screen_rect(x, y, _act_margin_x, _act_margin_y)) world().Destroy(this);
}

void oObject::OnDraw() {
  world().graphics().DrawInstance(*this);
}

void oObject::OnTweenUpdated(const TweenUpdate& update) {
  // Updates meant for another instance are ignored. One without an argument moves the object
  // directly; any other goes to the callback found for oObject.
  if (update.target != id()) return;
  if (update.tween_arg != TWEEN_ARG_NONE) {
    tween_run_callback(update, oObject::StaticType(), *this);
  } else {
    x = update.x;
    y = update.y;
  }
}

double oObject::GetCurrTimestamp() const {
  // After a pause from 1000 to 1400, time_skipped is 400 and game time 2000 reads as 1600. During
  // the pause the start of the pause stands in for the present, so the result does not move.
  const double now = time_skipping ? time_skip_start : GameTime(init_timestamp);
  return now - time_skipped;
}

double oObject::Elapsed() const {
  return std::max(0.0, GetCurrTimestamp() - init_timestamp);
}

void oObject::PauseForAction(bool pause) {
  PauseForAction(pause, GameTime(init_timestamp));
}

void oObject::PauseForAction(bool pause, double t) {
  // Repeating the current state does nothing, so a second pause call cannot move the start of the
  // pause and a stray resume adds no time.
  if (pause == time_skipping) return;
  if (pause) {
    time_skipping = true;
    time_skip_start = t;
    world().log().Write(GetDebugName() + " PauseStart: " + eng::NumberToString(t));
  } else {
    time_skipping = false;
    time_skip_end = t;
    // Adds up over several pauses; t must be on the same clock as the value given when the pause
    // began.
    time_skipped += t - time_skip_start;
    world().log().Write(GetDebugName() + " PauseEnd: " + eng::NumberToString(t));
  }
}

// --- Entity events, over the list registered above.

void oObject::EntityInit(EntityState& st) {
  knet_entity_declare(st, type(), EntityState::kOnce);
  const auto& ids = world().Get<ObjectIdSource>();
  // Without a source the id stays -1 until EntityApply brings one.
  if (ids.NewObjectId) _obj_id = ids.NewObjectId();
}

void oObject::WriteLists(EntityState& st) {
  std::vector<double>& v = st.state_values;
  v.push_back(static_cast<double>(_pattern_configs.size()));
  for (const auto& [key, value] : _pattern_configs) {
    // Key and value travel packed in one number, which ReadLists splits again. The value is
    // limited to CFG_FOREVER.
    v.push_back(static_cast<double>(kvp_join(key, WireInt(value, CFG_FOREVER))));
  }
  v.push_back(static_cast<double>(_pattern_list.size()));
  for (const PatternSlot& s : _pattern_list) {
    v.push_back(static_cast<double>(to_tween_pattern_id(s.type)));
  }
}

void oObject::EntitySnapshot(EntityState& st) {
  // The order must match the registered types. An id of -1 is sent as 0, and the start position is
  // sent rather than the current one, because the receiver's patterns work out the course from the
  // start.
  st.state_values = {std::clamp(_obj_id, 0.0, 65535.0),
                     to_unsigned_depth_u8(depth),
                     static_cast<double>(knet_spr_id(sprite_index)),
                     to_unsigned_x(xstart),
                     to_unsigned_y(ystart),
                     init_timestamp};
  WriteLists(st);
}

oObject::ReceivedLists oObject::ReadLists(const EntityState& st, std::size_t pos) const {
  ReceivedLists out;
  const std::vector<double>& v = st.state_values;
  auto at = [&](std::size_t i) -> std::optional<double> {
    if (i < v.size()) return v[i];
    return std::nullopt;
  };
  // Counts are u8 on the wire; NaN counts as none.
  const int n = static_cast<int>(WireInt(at(pos).value_or(0), 255));
  // The second count sits right behind the entries, so its place depends on the first: with pos 6
  // and n = 2, entries are at 7 and 8, m at 9 and patterns from 10. Reads past the end give
  // nothing instead of failing.
  const std::optional<double> m_raw = at(pos + 1 + static_cast<std::size_t>(n));
  const int m = static_cast<int>(WireInt(m_raw.value_or(0), 255));
  for (int i = 0; i < n; ++i) {
    const std::optional<double> e = at(pos + 1 + static_cast<std::size_t>(i));
    if (!e) {
      eng::Log& log = world().log();
      log.Write(type().name + "???? Found undefined kvp pair #" + std::to_string(i) + "/" +
                std::to_string(n));
      log.Write("----state_values length=" + std::to_string(v.size()));
      log.Write("----number of KVP=" + std::to_string(n));
      log.Write("----number of PAT=" + (m_raw ? std::to_string(m) : std::string("undefined")));
      continue;
    }
    const auto kv = kvp_split(WireInt(*e));
    out.entries.emplace_back(static_cast<int>(kv[0]), static_cast<double>(kv[1]));
  }
  for (int i = 0; i < m; ++i) {
    const std::optional<double> p = at(pos + 2 + static_cast<std::size_t>(n + i));
    if (p) out.patterns.push_back(*p);
  }
  return out;
}

void oObject::ApplyLists(const ReceivedLists& lists) {
  // Patterns go first, so that the received entries overwrite whatever a pattern's Create put in
  // the map.
  for (double id : lists.patterns) InitPattern(to_tween_pattern_obj_id(WireInt(id)));
  for (const auto& [key, value] : lists.entries) SetPatternConfig(key, value);
}

void oObject::EntityApply(const EntityState& st, double timestamp) {
  const std::vector<double>& v = st.state_values;
  if (v.size() < 6) return;
  const double before = _obj_id;
  _obj_id = v[0];
  depth = to_signed_depth(v[1]);
  sprite_index = mask_index = knet_sprite_index(WireInt(v[2]));
  xstart = to_signed_x(v[3]);
  ystart = to_signed_y(v[4]);
  init_timestamp = v[5];
  // Position, patterns and configuration are taken just when the id changes; a repeated state
  // refreshes the fields above and leaves the running course alone. A first u16 id always differs
  // from the initial -1.
  if (_obj_id == before) return;
  x = xstart;
  y = ystart;
  ApplyLists(ReadLists(st, 6));
}
