/*
 * Runs tweens: once the game clock reaches init_timestamp, each early update moves the patterns
 * on, writes the result to the target and then reports to the listener. Targets and listeners are
 * held by id and looked up again at each use, so either may vanish in between. The children
 * replace DoTweenUpdate to hand over a single value and leave the target's position alone.
 * EntitySnapshot and EntityApply carry the setup to other devices, which then compute the course
 * themselves.
 */
#include "objects/oTween.h"

#include <algorithm>
#include <cmath>

#include "core/helper_fn.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_obj_id.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"

ENG_REGISTER(oTween);
ENG_REGISTER(oTween_State);
ENG_REGISTER(oTween_MainObjFn);
ENG_REGISTER(oTween_Img_Idx);

namespace {

// A dynamic_cast from null gives null, so an instance that is gone and one that is no peer look
// alike, and callers need just one test.
TweenPeer* PeerOf(eng::Instance* inst) {
  return dynamic_cast<TweenPeer*>(inst);
}

// u16 id, u8 depth, u16 x, u16 y, u32 init time, u8 start snap, u16 tween
// value, u16 target id, u16 listener id, u8 N, N x u32 entries, u8 M, M x u32
// pattern ids. No sprite, unlike the base.
[[maybe_unused]] const bool list_registered = [] {
  // The order must match state_values in EntitySnapshot and the indexes in EntityApply: nine
  // single values at 0 to 8, then the two counted lists from 9 on.
  knet_register_state_types(
      "oTween", {KNET_U16, KNET_U8, KNET_U16, KNET_U16, KNET_U32, KNET_U8, KNET_U16, KNET_U16,
                 KNET_U16, KNET_U8, KNET_U32_LIST, KNET_U8, KNET_U32_LIST});
  return true;
}();

}  // namespace

void oTween::OnCreate() {
  oObject::OnCreate();
  debug_name = "oTween#" + std::to_string(id());
}

void oTween::OnDestroy() {
  oObject::OnDestroy();
  eng::Instance* listener = world().Find(_tween_listener);
  if (TweenPeer* peer = PeerOf(listener)) {
    world().RunAs(listener, [&] { peer->OnTweenEnded(id()); });
  }
}

std::string oTween::GetDebugName() const {
  return "oTween#" + debug_name + "(" + std::to_string(id());
}

void oTween::OnEarlyUpdate() {
  // The snap comes before the patterns: the first active frame already moves
  // the target on from where it stood. After them it would hold the target
  // for that one frame, and which frame is first differs between devices.
  if (_start_snap && !_start_snap_done && GetCurrTimestamp() >= init_timestamp) {
    // Once only: DoTweenUpdate moves the target, so a repeated snap would take the start point
    // from where this tween has just put it.
    SnapToTarget();
    _start_snap_done = true;
  }
  oObject::OnEarlyUpdate();
  // The base update above runs even before the start time; only applying and reporting wait for
  // it. A tween destroyed during that update applies nothing more.
  if (_destroyed || GetCurrTimestamp() < init_timestamp) return;
  // Null once the target is destroyed. The listener is still told then, with KVL_NONE as the
  // target.
  eng::Instance* target = world().Find(_tween_target);
  DoTweenUpdate(target);
  eng::Instance* listener = world().Find(_tween_listener);
  if (TweenPeer* peer = PeerOf(listener)) {
    const TweenUpdate update{id(), target ? target->id() : KVL_NONE, x, y, _tween_arg};
    world().RunAs(listener, [&] { peer->OnTweenUpdated(update); });
  }
}

void oTween::OnDraw() {
  if (_destroyed || !perform_pattern_draw || GetCurrTimestamp() < init_timestamp) return;
  RunPatterns(&Pattern::Draw, ev_draw, 0);
}

void oTween::SnapToTarget() {
  const eng::Instance* t = world().Find(_tween_target);
  if (!t) return;
  // The start point moves along with the position because EntitySnapshot sends xstart and ystart,
  // not x and y.
  x = xstart = t->x;
  y = ystart = t->y;
  image_angle = t->image_angle;
  image_xscale = t->image_xscale;
  image_yscale = t->image_yscale;
}

void oTween::DoTweenUpdate(eng::Instance* target) {
  if (!target) return;
  target->x = x;
  target->y = y;
  target->image_xscale = image_xscale;
  target->image_yscale = image_yscale;
  target->image_angle = image_angle;
  // With no value to give, the peer keeps the one it last received.
  if (_tween_arg != TWEEN_ARG_NONE) {
    if (TweenPeer* peer = PeerOf(target)) peer->_tween_arg = _tween_arg;
  }
}

// --- Entity events, over the list registered above.

void oTween::EntityInit(EntityState& st) {
  knet_entity_declare(st, type(), EntityState::kOnce);
}

void oTween::EntitySnapshot(EntityState& st) {
  // Values are clamped to the u16 range, so an argument above 65535 arrives as TWEEN_ARG_NONE.
  // Target and listener travel as object ids, which EntityApply turns back into instances.
  st.state_values = {std::clamp(_obj_id, 0.0, 65535.0),
                     to_unsigned_depth_u8(depth),
                     to_unsigned_x(xstart),
                     to_unsigned_y(ystart),
                     init_timestamp,
                     _start_snap ? 1.0 : 0.0,
                     std::clamp(_tween_arg, 0.0, 65535.0),
                     find_ruq_obj_id(_tween_target),
                     find_ruq_obj_id(_tween_listener)};
  WriteLists(st);
}

void oTween::EntityApply(const EntityState& st, double timestamp) {
  const std::vector<double>& v = st.state_values;
  if (v.size() < 9) return;
  const double before = _obj_id;
  _obj_id = v[0];
  depth = to_signed_depth(v[1]);
  xstart = to_signed_x(v[2]);
  ystart = to_signed_y(v[3]);
  init_timestamp = v[4];
  _start_snap = v[5] != 0;
  // A u16; the look tween reads it as an int.
  _tween_arg = static_cast<double>(WireInt(v[6], TWEEN_ARG_NONE));
  _tween_target = find_ruq_inst(v[7]);
  _tween_listener = find_ruq_inst(v[8]);
  // A state with the id already held refreshes the single values but leaves the position and the
  // running patterns alone; otherwise a repeat would start the course over.
  if (_obj_id == before) return;
  x = xstart;
  y = ystart;
  const ReceivedLists lists = ReadLists(st, 9);
  for (double pid : lists.patterns) {
    // An id without a pattern type gives null, which is logged as oStatic and still passed to
    // InitPattern.
    const eng::TypeInfo* p = to_tween_pattern_obj_id(WireInt(pid));
    world().log().Write("oTween pattern initializing: " + (p ? p->name : std::string("oStatic")));
    InitPattern(p);
  }
  // Entries follow the patterns, the same order as in get_tween_goto.
  for (const auto& [key, value] : lists.entries) SetPatternConfig(key, value);
}

// --- Children.

void oTween_State::OnCreate() {
  oTween::OnCreate();
  SetPatternConfig(CFG_LIFETIME, 100);
  // The same as ENEMY_STATE_NORMAL, so a look tween given no state carries the normal look and not
  // TWEEN_ARG_NONE.
  _tween_arg = 0;
}

// The base version is not called, so the enemy's own position and scales stay untouched while the
// look is set again on each active frame.
void oTween_State::DoTweenUpdate(eng::Instance* target) {
  if (TweenPeer* peer = PeerOf(target)) peer->SetEnemyObjState(static_cast<int>(_tween_arg));
}

void oTween_State::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                    const eng::Value& params) {
  // Only enemies take a look; timed objects have none.
  if (!sender || sender->IsA(oObject::StaticType())) return;
  if (TweenPeer* peer = PeerOf(sender)) peer->SetEnemyObjState(static_cast<int>(_tween_arg));
}

void oTween_State::SetNextState(double start, int state) {
  init_timestamp = start;
  _tween_arg = state;
}

void oTween_MainObjFn::OnCreate() {
  oTween::OnCreate();
  SetPatternConfig(CFG_LIFETIME, 100);
  _tween_arg = TWEEN_ARG_NONE;
  _is_call = false;
}

void oTween_MainObjFn::DoTweenUpdate(eng::Instance* target) {
  if (_is_call) return;
  if (TweenPeer* peer = PeerOf(target)) peer->CallMainObjFn(_tween_arg);
  // The call is used up on the first active frame, even when the target is gone or is no peer.
  _is_call = true;
}

void oTween_Img_Idx::DoTweenUpdate(eng::Instance* target) {
  if (_img_idx == KVL_NONE) return;
  if (TweenPeer* peer = PeerOf(target)) peer->_tween_arg = _img_idx;
}

void oTween_Img_Idx::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                      const eng::Value& params) {
  // Timed objects are tested first because they are peers too; they take the frame straight into
  // their field.
  if (auto* obj = dynamic_cast<oObject*>(sender)) {
    obj->_img_idx = _tween_arg;
  } else if (TweenPeer* peer = PeerOf(sender)) {
    peer->TakeTweenImgIdx(_tween_arg);
  }
}

oTween* get_tween_goto(double x0, double y0, double x1, double y1, double start) {
  const double d = std::hypot(x1 - x0, y1 - y0);
  if (d < 2) return nullptr;
  // For example, 98 px holds 3 whole stretches of 30 px and takes 800 + 3 * 500 = 2300 ms, while
  // 29 px takes 800 ms.
  const double t = 800 + 500 * std::floor(d / 30);
  auto* tw = eng::World::Current().CreateOnLayer<oTween>(x0, y0, "Instances");
  tw->InitPattern(&oMoveToStart::StaticType());
  tw->init_timestamp = start;
  // The course starts where the target stands at `start`; x0 and y0 set the duration and where the
  // tween waits. The caller still has to set _tween_target.
  tw->_start_snap = true;
  tw->SetPatternConfig(CFG_TO_X, to_unsigned_x(x1));
  tw->SetPatternConfig(CFG_TO_Y, to_unsigned_y(y1));
  tw->SetPatternConfig(CFG_MOVE_TIME, t);
  // The same time as the move, so the tween's life ends with its arrival.
  tw->SetPatternConfig(CFG_LIFETIME, t);
  tw->debug_name = "_goto_lerp";
  return tw;
}
