#include "objects/oEnemy.h"

#include <algorithm>
#include <cmath>

#include "core/helper_fn.h"
#include "core/kvl_array_map.h"
#include "engine/world.h"
#include "hostiles/oWarnedCircle.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/knet_obj_id.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oObject.h"
#include "objects/oTween.h"
#include "objects/progress_calls.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oEnemy);

namespace {

[[maybe_unused]] const bool obj_id_reader_registered = [] {
  // Enemies are not searched by identifier: their bodies carry the same one.
  knet_register_obj_id_reader(
      "oEnemy", [](const eng::Instance& i) { return static_cast<const oEnemy&>(i)._obj_id; },
      false);
  // u16 id, u8 depth, u16 sprite, u16 x, u16 y, u32 init time, u8 health, u8
  // maximum health, u8 bound hammers, u8 N, N x u32 queue entries (count x
  // 256 + pattern id), u8 M, M x u32 body settings (value x 256 + key).
  knet_register_state_types(
      "oEnemy", {KNET_U16, KNET_U8, KNET_U16, KNET_U16, KNET_U16, KNET_U32, KNET_U8, KNET_U8,
                 KNET_U8, KNET_U8, KNET_U32_LIST, KNET_U8, KNET_U32_LIST});
  return true;
}();

// Numbers of the enemies' queues in log lines, per world.
struct EnemyListNumbers {
  int next = 0;
};

// Counts are whole and not below 0; a negative or NaN count plays once, a
// fraction plays its whole part (at least once).
double WholeCount(double c) {
  if (!(c >= 0)) return PATTERN_ONCE;
  if (c == 0) return PATTERN_REPEAT;
  return std::max(1.0, std::floor(c));
}

}  // namespace

void oEnemy::OnCreate() {
  eng::World& w = world();
  list_number_ = w.Get<EnemyListNumbers>().next++;
  // The scoreboard hands identifiers out on the host and without network.
  const auto& ids = w.Get<ObjectIdSource>();
  if (ids.NewObjectId) _obj_id = ids.NewObjectId();
  init_timestamp = knet_game_time(0);

  auto* body = w.Create<oWarnedCircle>(x, y, depth);
  body->SetInitTimestamp(init_timestamp);
  body->SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
  body->SetPatternConfig(CFG_WARN_TIME, 1000);
  body->SetPatternConfig(CFG_SPRITE, 0);
  SetCollisionBody(body);

  OnPatternStart = [](oEnemy&) {};
  OnPatternEnd = [](oEnemy& e) { e.SnapToBody(); };
}

std::string oEnemy::GetDebugName() const {
  return type().name + "(" + std::to_string(id());
}

// --- Body.

oObject* oEnemy::Body() const {
  return world().Find<oObject>(_main_obstacle);
}

void oEnemy::SetCollisionBody(oObject* body) {
  oObject* old = Body();
  if (old && old == body) return;  // already ours
  if (old) {
    if (auto* hazard = dynamic_cast<oObstacle*>(old)) hazard->vfx_object_idx = nullptr;
    world().Destroy(old);
  }
  _main_obstacle = body ? body->id() : KVL_NONE;
  if (!body) return;
  body->_obj_id = _obj_id;
  body->SetInitTimestamp(init_timestamp);
  body->depth -= 1;
}

void oEnemy::SetBodyConfig(int key, double value) {
  // Keys the configuration map cannot hold would not survive the wire either.
  if (key < 0 || key > CFG_KEY_MAX) return;
  _init_configs[key] = value;
  if (oObject* body = Body()) body->SetPatternConfig(key, value);
}

double oEnemy::GetBodyConfig(int key, double def) const {
  const oObject* body = Body();
  return body ? body->GetPatternConfig(key, def) : def;
}

void oEnemy::BatchSetBodyConfig(const std::vector<double>& pairs) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] >= 0 && pairs[i] <= CFG_KEY_MAX)
      SetBodyConfig(static_cast<int>(pairs[i]), pairs[i + 1]);
  }
}

void oEnemy::SetHealth(double max) {
  SetHealth(max, max);
}

void oEnemy::SetHealth(double max, double current) {
  _max_health = max;
  _cur_health = current;
}

void oEnemy::SnapTo(double nx, double ny) {
  if (oObject* body = Body()) {
    body->x = body->xstart = nx;
    body->y = body->ystart = ny;
  } else {
    x = xstart = nx;
    y = ystart = ny;
  }
  SnapToBody();
  RecordMove(true);
}

void oEnemy::SnapToBody() {
  if (oObject* body = Body()) {
    body->xstart = body->x;
    body->ystart = body->y;
    x = xstart = body->x;
    y = ystart = body->y;
  }
  SnapSpawners();
  // Only a body that went somewhere is news: standing, the enemy may just not
  // have been moved yet in this frame.
  const bool moved = move_count_ == 0 ||
                     moves_[static_cast<std::size_t>(move_count_ - 1)].x != x ||
                     moves_[static_cast<std::size_t>(move_count_ - 1)].y != y;
  if (moved) RecordMove(false);
}

void oEnemy::RecordMove(bool jump) {
  const double t = GetCurrTimestamp();
  if (jump) move_count_ = 0;
  if (move_count_ > 0 && moves_[static_cast<std::size_t>(move_count_ - 1)].t >= t) {
    moves_[static_cast<std::size_t>(move_count_ - 1)] = {t, x, y};  // the same moment again
    return;
  }
  if (move_count_ == kMoves) {
    std::move(moves_.begin() + 1, moves_.end(), moves_.begin());
    --move_count_;
  }
  moves_[static_cast<std::size_t>(move_count_++)] = {t, x, y};
}

std::optional<std::array<double, 2>> oEnemy::PlaceAt(double t) const {
  if (move_count_ == 0) return std::nullopt;
  const Move& last = moves_[static_cast<std::size_t>(move_count_ - 1)];
  if (move_count_ == 1 || t <= moves_[0].t) {
    const Move& m = move_count_ == 1 ? last : moves_[0];
    return std::array<double, 2>{m.x, m.y};
  }
  // Past the last move: a frame that found the enemy standing since tells it
  // stood still; else it goes on along its last step (this frame has not
  // moved it yet), whether this device's frames are a little longer or
  // shorter than that step.
  if (t > last.t && checked_t_ > last.t) return std::array<double, 2>{last.x, last.y};
  // The pair around t, or the last two for a time past the last move.
  std::size_t i = 1;
  while (i + 1 < static_cast<std::size_t>(move_count_) && moves_[i].t < t) ++i;
  const Move& a = moves_[i - 1];
  const Move& b = moves_[i];
  const double step = b.t - a.t;
  // Never on for more than two steps, though.
  if (t > b.t + 2 * step) return std::array<double, 2>{b.x, b.y};
  const double u = (t - a.t) / step;
  return std::array<double, 2>{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

void oEnemy::SnapSpawners() {
  for (eng::InstanceId id : _bullet_spawners) {
    oSpawner* s = world().Find<oSpawner>(id);
    if (!s || !s->snap_to_owner) continue;
    s->x = s->xstart = x;
    s->y = s->ystart = y;
  }
}

// --- Clock.

void oEnemy::SetInitTimestamp(double t) {
  init_timestamp = t;
  if (oObject* body = Body()) body->SetInitTimestamp(t);
}

double oEnemy::GetInitTimestamp() const {
  const oObject* body = Body();
  return body ? body->GetInitTimestamp() : init_timestamp;
}

double oEnemy::GetCurrTimestamp() const {
  const oObject* body = Body();
  return body ? body->GetCurrTimestamp() : knet_game_time(init_timestamp);
}

void oEnemy::PauseForAction(bool pause) {
  PauseForAction(pause, knet_game_time(init_timestamp));
}

void oEnemy::PauseForAction(bool pause, double t) {
  if (oObject* body = Body()) {
    body->SetEnemyObjState(ENEMY_STATE_HIT);
    body->PauseForAction(pause, t);
  }
  for (eng::InstanceId id : _action_tweens) {
    if (auto* tween = world().Find<oTween>(id)) tween->PauseForAction(pause, t);
  }
  // The action's spawners too: the host clears them at the hit, but a
  // client's copies would go on emitting bullets that the host never shows.
  for (eng::InstanceId id : _bullet_spawners) {
    auto* s = world().Find<oSpawner>(id);
    if (!s || s->time_skipping == pause) continue;
    if (pause) {
      s->time_skipping = true;
      s->time_skip_start = t;
    } else {
      s->time_skipping = false;
      s->time_skip_end = t;
      s->time_skipped += t - s->time_skip_start;
    }
  }
}

double oEnemy::GetActionEndTime() const {
  return _action_end.value_or(GetInitTimestamp());
}

// --- Action building.

double oEnemy::AddTween(oTween* tween) {
  if (!tween || lists_freed_) return GetActionEndTime();
  oObject::CopyTimeState(Body(), tween);
  tween->_tween_target = id();
  tween->_tween_listener = id();
  tween->_act_margin_x = _act_margin_x;
  tween->_act_margin_y = _act_margin_y;
  _action_end =
      std::max(GetActionEndTime(),
               tween->GetInitTimestamp() + tween->GetPatternConfig(CFG_LIFETIME, CFG_FOREVER));
  list_add_if_not_found(_action_tweens, tween->id());
  return *_action_end;
}

double oEnemy::AddSpawner(oSpawner* spawner) {
  if (spawner && !lists_freed_) {
    spawner->_owner_id = id();
    if (const oObject* body = Body()) {
      spawner->time_skipping = body->time_skipping;
      spawner->time_skipped = body->time_skipped;
      spawner->time_skip_start = body->time_skip_start;
      spawner->time_skip_end = body->time_skip_end;
    }
    _action_end = std::max(GetActionEndTime(), spawner->CalculateEndTime());
    list_add_if_not_found(_bullet_spawners, spawner->id());
  } else {
    _action_end = GetActionEndTime();
  }
  return *_action_end;
}

void oEnemy::RemoveSpawner(oSpawner* spawner) {
  if (spawner) list_delete_if_found(_bullet_spawners, spawner->id());
}

void oEnemy::ClearSpawners() {
  // Each loses its owner first, so its destruction does not call back.
  const std::vector<eng::InstanceId> spawners = std::move(_bullet_spawners);
  _bullet_spawners.clear();
  for (eng::InstanceId id : spawners) {
    if (auto* s = world().Find<oSpawner>(id)) {
      s->_owner_id = KVL_NONE;
      world().Destroy(s);
    }
  }
}

void oEnemy::ClearTweens() {
  // A destroyed tween tells its listener (this enemy), which edits the list:
  // walk a copy, last first.
  const std::vector<eng::InstanceId> tweens = std::move(_action_tweens);
  _action_tweens.clear();
  for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) world().Destroy(*it);
}

oSpawner* oEnemy::CreateBaseSpawner(double t) {
  return nullptr;
}

oSpawner* oEnemy::CreateSpawner(double t, std::string_view type) {
  return CreateBaseSpawner(t);
}

void oEnemy::OnTweenUpdated(const TweenUpdate& update) {
  if (lists_freed_) {
    world().log().Write("No tween list for " + type().name + "(" + std::to_string(id()));
    return;
  }
  if (update.target != id()) return;
  if (std::find(_action_tweens.begin(), _action_tweens.end(), update.tween) ==
      _action_tweens.end()) {
    return;
  }
  if (update.tween_arg != TWEEN_ARG_NONE) {
    tween_run_callback(update, oEnemy::StaticType(), *this);
    return;
  }
  if (oObject* body = Body()) {
    body->x = x;
    body->y = y;
  }
  SnapSpawners();
  RecordMove(false);
}

void oEnemy::OnTweenEnded(eng::InstanceId tween) {
  list_delete_if_found(_action_tweens, tween);
}

void oEnemy::CallMainObjFn(double arg) {
  // A tween's value is a number: the function number the body's call takes
  // as the first element of its array.
  auto* body = dynamic_cast<oWarnedCircle*>(Body());
  if (!body) return;
  body->DoMainObjFn(arg == TWEEN_ARG_NONE ? eng::Value() : eng::Value::NewArray({arg}));
}

void oEnemy::TakeTweenImgIdx(double img_idx) {
  _img_idx = img_idx;
  if (oObject* body = Body()) body->_img_idx = img_idx;
}

// --- Queue and damage.

// The base pattern's creation, defined beside the fields it clears.
void EnemyPatternImpl::Create(oEnemy& enemy, PatternState*) const {
  enemy._pattern_started = false;
  enemy._pattern_ended = false;
  enemy.OnPatternStart = nullptr;
  enemy.OnPatternEnd = nullptr;
}

void oEnemy::AddEnemyPattern(const eng::TypeInfo* pattern, double count) {
  if (lists_freed_) return;
  auto entry = std::make_shared<EnemyPattern>();
  entry->o_ = pattern;
  entry->c_ = WholeCount(count);
  enemy_pattern_list.push_back(entry);
  // Receivers queue a whole list at once: one allocation per line.
  const std::string& name = type().name;
  const std::string_view pattern_name = pattern ? std::string_view(pattern->name) : "undefined";
  std::string line;
  line.reserve(name.size() + pattern_name.size() + 64);
  line.append(name).append("(").append(std::to_string(id())).append(": Added pattern ::: ");
  line.append(pattern_name).append(" to list#").append(std::to_string(list_number_));
  world().log().Write(line);
}

void oEnemy::AddEnemyPatternParams(const eng::Value& pairs) {
  if (enemy_pattern_list.empty()) {
    world().log().Write("xxx FATAL ERROR: no pattern to add params to");
    return;
  }
  EnemyPattern* last = enemy_pattern_list.back().get();
  if (!last) {
    world().log().Write("xxx FATAL ERROR: noone pattern to add params to");
    return;
  }
  if (!last->p_.IsArray()) {
    // A copy: arrays are shared, and the merge below must not reach the
    // creator's array (or another entry that was given the same one).
    if (pairs.IsArray()) last->p_ = eng::Value::NewArray(*pairs.AsArray());
    return;
  }
  for (std::size_t i = 0; i + 1 < pairs.Size(); i += 2) {
    array_map_replace(last->p_, pairs.At(i), pairs.At(i + 1));
  }
}

void oEnemy::RetirePatternState() {
  if (pattern_state_) retired_.push_back(std::move(pattern_state_));
}

void oEnemy::EndRunningPattern() {
  RetirePatternState();
  enemy_pattern_obj = nullptr;
  pattern_impl_ = nullptr;
  _pattern_started = false;
  _pattern_ended = false;
}

void oEnemy::InitEnemyPattern(const std::shared_ptr<EnemyPattern>& entry) {
  const std::shared_ptr<EnemyPattern> e = entry;  // the queue may change under us
  EndRunningPattern();
  if (!e) world().log().Write("Got invalid _pat_struct: undefined");
  const EnemyPatternImpl* impl = e && e->o_ ? FindEnemyPattern(*e->o_) : nullptr;
  if (impl) {
    enemy_pattern_obj = e->o_;
    pattern_impl_ = impl;
    pattern_state_ = impl->MakeState();
    PatternState* state = pattern_state_.get();
    world().RunAs(this, [&] {
      run_object_event_safe(enemy_pattern_obj, ev_create, 0, [&] { impl->Create(*this, state); });
    });
  }
  if (e && e->st_) OnPatternStart = e->st_;
  if (e && e->ed_) OnPatternEnd = e->ed_;
  const bool repetition = enemy_pat_struct_prev && *enemy_pat_struct_prev == e;
  if (e && !repetition && array_map_contains_key(e->p_, CFG_HAMMER_DELAY)) {
    const auto& calls = world().Get<ScoreboardCalls>();
    if (calls.EnqueueHammerDemand) {
      calls.EnqueueHammerDemand(
          GetActionEndTime() + array_map_find_value(e->p_, CFG_HAMMER_DELAY).AsNumber(),
          array_map_find_value(e->p_, CFG_HAMMER_X), array_map_find_value(e->p_, CFG_HAMMER_Y),
          array_map_find_value(e->p_, CFG_HAMMER_OBJECT));
    }
  }
  if (enemy_pattern_obj && OnPatternStart && !_destroyed) OnPatternStart(*this);
}

void oEnemy::InitNextEnemyPattern() {
  if (enemy_pattern_list.empty()) {
    world().log().Write("InitNextEnemyPattern called with 0-sized enemy_pattern_list#" +
                        std::to_string(list_number_));
    return;
  }
  const std::shared_ptr<EnemyPattern> head = enemy_pattern_list.front();
  if (!enemy_pat_struct_prev) {
    enemy_pat_struct_prev = nullptr;
    InitEnemyPattern(head);
  } else if (head->c_ == PATTERN_REPEAT) {
    enemy_pat_struct_prev = head;
    InitEnemyPattern(head);
  } else if (head->c_ == PATTERN_ONCE) {
    enemy_pattern_list.erase(enemy_pattern_list.begin());
    if (enemy_pattern_list.empty()) return;
    InitEnemyPattern(enemy_pattern_list.front());
  } else {
    // The previous entry stays, so each of these plays counts as new.
    head->c_ -= 1;
    InitEnemyPattern(head);
  }
}

void oEnemy::NextBossAction(double t) {
  _pattern_end_game_time = t;
  if (OnPatternEnd) OnPatternEnd(*this);
  ClearSpawners();
  ClearTweens();
  _action_end = t;
  std::shared_ptr<EnemyPattern> last;
  auto& list = enemy_pattern_list;
  if (!list.empty()) {
    last = list.front();
    list.erase(list.begin());
    // A run of counted entries goes up to and including the next repeating one.
    if (last->c_ != PATTERN_REPEAT) {
      while (!list.empty()) {
        last = list.front();
        list.erase(list.begin());
        if (last->c_ == PATTERN_REPEAT) break;
      }
    }
    if (last->c_ == PATTERN_REPEAT) list.push_back(last);
  }
  enemy_pat_struct_prev = last;
  InitEnemyPattern(list.empty() ? nullptr : list.front());
}

double oEnemy::TryTakeDamage(double amount, double player, double) {
  const double damage = clamp_or_low(amount, 0, std::max(0.0, _cur_health));
  _cur_health -= damage;
  if (damage > 0) {
    _destroyer_id = player;
    ClearSpawners();
    if (_cur_health <= 0) {
      const auto& calls = world().Get<ScoreboardCalls>();
      if (calls.DoWaveEndEffects) {
        calls.DoWaveEndEffects(id(), player);
      } else {
        world().Destroy(this);
      }
    }
  }
  return damage;
}

void oEnemy::DoHitAnimation(double t) {
  if (enemy_hit_timestamp == 0 || t < enemy_hit_timestamp) enemy_hit_timestamp = t;
  const double end = t + enemy_hit_pattern_duration;
  if (enemy_hit_act_end_t == 0 || end > enemy_hit_act_end_t) enemy_hit_act_end_t = end;
}

// --- Frame.

void oEnemy::RunPattern(void (EnemyPatternImpl::*handler)(oEnemy&, PatternState*) const, int kind,
                        int number) {
  if (enemy_hit_acting || !pattern_impl_ || _destroyed) return;
  const EnemyPatternImpl* impl = pattern_impl_;
  PatternState* state = pattern_state_.get();
  run_object_event_safe(enemy_pattern_obj, kind, number, [&] { (impl->*handler)(*this, state); });
}

void oEnemy::UpdateHitPause() {
  if (enemy_hit_timestamp == 0) {
    enemy_hit_acting = false;
    return;
  }
  eng::Log& log = world().log();
  const double now = knet_game_time(enemy_hit_timestamp);
  if (!enemy_hit_acting && now >= enemy_hit_timestamp) {
    enemy_hit_acting = true;
    PauseForAction(true, enemy_hit_timestamp);
    log.Write(GetDebugName() + ": hit pause from " + eng::NumberToString(enemy_hit_timestamp));
  }
  if (enemy_hit_acting && now > enemy_hit_act_end_t) {
    const double end = enemy_hit_act_end_t;
    log.Write(GetDebugName() + ": hit pause over at " + eng::NumberToString(end));
    PauseForAction(false, end);
    // The window is cleared before the skip, so a hit that the next entry's
    // start brings opens a pause of its own; the ending entry's hook still
    // sees the pause (the heart wait sends its minions away only then).
    enemy_hit_timestamp = 0;
    enemy_hit_act_end_t = 0;
    NextBossAction(end);
    enemy_hit_acting = false;
  }
}

void oEnemy::OnEarlyUpdate() {
  retired_.clear();
  // While the hit pause runs the action stands still and cannot end by itself.
  if (!enemy_hit_acting && _pattern_started && !_pattern_ended) {
    const bool due = GetCurrTimestamp() >= GetActionEndTime();
    if (due) FinishEndedTweens();
    if (_destroyed) return;
    _pattern_ended = due && _action_tweens.empty() && _bullet_spawners.empty();
    if (_pattern_ended) {
      const oObject* body = Body();
      _pattern_end_game_time = GetActionEndTime() + (body ? body->time_skipped : 0);
      if (OnPatternEnd) OnPatternEnd(*this);
      EndRunningPattern();
    }
  }
  if (_destroyed) return;
  UpdateHitPause();
  if (_destroyed) return;
  if (!enemy_pattern_obj && !enemy_hit_acting) {
    world().log().Write(GetDebugName() + ": ready to init with num_pat=" +
                        std::to_string(enemy_pattern_list.size()));
    InitNextEnemyPattern();
  }
  RunPattern(&EnemyPatternImpl::EarlyUpdate, ev_step, ev_step_begin);
}

void oEnemy::OnUpdate() {
  const bool builds = pattern_impl_ && !_pattern_started;
  RunPattern(&EnemyPatternImpl::Update, ev_step, ev_step_normal);
  if (builds && _pattern_started && !_destroyed) CatchUpTweens();
  // Every tween has moved the enemy for this frame by now.
  checked_t_ = GetCurrTimestamp();
}

void oEnemy::FinishEndedTweens() {
  // A tween whose time is up goes in this frame's late update; its last
  // update and its end come now instead, so the action ends in the frame that
  // reaches its end on every device, not one frame later on those whose
  // frame reaches the tween's end only after the enemy's check.
  const std::vector<eng::InstanceId> tweens = _action_tweens;
  for (eng::InstanceId id : tweens) {
    auto* tween = world().Find<oTween>(id);
    if (!tween || tween->_destroyed) continue;
    const double end = tween->init_timestamp + tween->GetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
    if (tween->GetCurrTimestamp() < end) continue;
    BeforeTweenFinishes(*tween, end);
    if (_destroyed) return;
    world().RunAs(tween, [&] { tween->OnEarlyUpdate(); });
    if (_destroyed) return;
    if (!tween->_destroyed) world().Destroy(tween);
  }
}

void oEnemy::CatchUpTweens() {
  // An action built in this frame takes effect in it: its tweens that have
  // begun place the enemy now, as the next frame would, so the first frame
  // that shows the action shows it at its time on every device, whichever
  // frame each device built it in.
  const std::vector<eng::InstanceId> tweens = _action_tweens;
  for (eng::InstanceId id : tweens) {
    auto* tween = world().Find<oTween>(id);
    if (!tween || tween->_destroyed || tween->GetCurrTimestamp() < tween->init_timestamp) continue;
    world().RunAs(tween, [&] { tween->OnEarlyUpdate(); });
    if (_destroyed) return;
  }
}

void oEnemy::OnLateUpdate() {
  // The host removed this enemy in the frame that began its hit's pause:
  // here too, after the enemy's own part of that frame.
  if (_removal_due > 0 && (enemy_hit_acting || knet_game_time(_removal_due) >= _removal_due)) {
    world().Destroy(this);
    return;
  }
  RunPattern(&EnemyPatternImpl::LateUpdate, ev_step, ev_step_end);
  if (_destroyed) return;
  if (!point_in_screen_rect(x, y, _act_margin_x, _act_margin_y)) world().Destroy(this);
}

void oEnemy::OnDraw() {
  RunPattern(&EnemyPatternImpl::Draw, ev_draw, 0);
}

void oEnemy::OnDestroy() {
  eng::World& w = world();
  if (!_destroyed && _cur_health <= 0) {
    const auto& progress = w.Get<ProgressCalls>();
    if (progress.SetCoverData) progress.SetCoverData(word_cover_key, 1);
  }
  _destroyed = true;
  if (pattern_impl_) {
    const EnemyPatternImpl* impl = pattern_impl_;
    PatternState* state = pattern_state_.get();
    run_object_event_safe(enemy_pattern_obj, ev_destroy, 0, [&] { impl->Destroy(*this, state); });
  }
  if (point_in_screen_rect(x, y) && _destroyer_id >= 0) {
    const auto& calls = w.Get<ScoreboardCalls>();
    if (calls.AddScore) calls.AddScore(5 * _threat_level);
  }
  if (oObject* body = Body()) {
    w.Destroy(body);
  } else {
    w.log().Write("xxxxxx FATAL ERROR: " + type().name + " body was destroyed prematurely");
  }
  _main_obstacle = KVL_NONE;
  _init_configs.clear();
  ClearSpawners();
  ClearTweens();
  lists_freed_ = true;
  w.log().Write(GetDebugName() + " bye patterns list#" + std::to_string(list_number_));
  enemy_pattern_list.clear();
  const auto& progress = w.Get<ProgressCalls>();
  if (progress.DoItemUIEffect) progress.DoItemUIEffect(0);
}

// --- Entity events, over the list registered at the top. Entry parameters
// and hooks stay with the host.

void oEnemy::EntityInit(EntityState& st) {
  knet_entity_declare(st, type(), EntityState::kOnce);
}

void oEnemy::EntitySnapshot(EntityState& st) {
  std::vector<double>& v = st.state_values;
  v = {clamp_or_low(_obj_id, 0, 65535),
       to_unsigned_depth_u8(depth),
       static_cast<double>(knet_spr_id(sprite_index)),
       to_unsigned_x(xstart),
       to_unsigned_y(ystart),
       init_timestamp,
       clamp_or_low(_cur_health, 0, 255),
       clamp_or_low(_max_health, 0, 255),
       clamp_or_low(_bound_hammers, 0, 255)};
  // The counts travel as u8: no more entries than one can name.
  const std::size_t n = std::min<std::size_t>(enemy_pattern_list.size(), 255);
  v.push_back(static_cast<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const EnemyPattern* e = enemy_pattern_list[i].get();
    v.push_back(static_cast<double>(
        kvp_join(e ? to_enemy_pattern_id(e->o_) : 0, e ? WireInt(e->c_, CFG_FOREVER) : 0)));
  }
  const std::size_t m_pos = v.size();
  v.push_back(0);
  for (const auto& [key, value] : _init_configs) {
    v.push_back(static_cast<double>(kvp_join(key, WireInt(value, CFG_FOREVER))));
  }
  v[m_pos] = static_cast<double>(v.size() - m_pos - 1);
}

bool oEnemy::EntityRemoveLater() {
  return RemoveAtHit();
}

bool oEnemy::RemoveAtHit() {
  if (_destroyed) return false;
  if (_removal_due > 0) return true;
  // The host kills an enemy in the frame whose early update begins the hit's
  // pause; a removal that comes before this device's frame has begun it
  // waits for it, so the enemy makes here all it made on the host.
  if (enemy_hit_acting || enemy_hit_timestamp <= 0) return false;
  _removal_due = enemy_hit_timestamp;
  world().log().Write(GetDebugName() + ": goes at its hit, " + eng::NumberToString(_removal_due));
  return true;
}

void oEnemy::EntityApply(const EntityState& st, double timestamp) {
  const std::vector<double>& v = st.state_values;
  if (v.size() < 9) return;
  const double before = _obj_id;
  _obj_id = v[0];
  depth = to_signed_depth(v[1]);
  sprite_index = mask_index = knet_sprite_index(WireInt(v[2]));
  xstart = to_signed_x(v[3]);
  ystart = to_signed_y(v[4]);
  init_timestamp = v[5];
  _cur_health = v[6];
  _max_health = v[7];
  _bound_hammers = v[8];
  if (_obj_id == before) return;

  x = xstart;
  y = ystart;
  SetHealth(_max_health, _cur_health);
  if (oObject* body = Body()) {
    body->_obj_id = _obj_id;
    body->SetInitTimestamp(init_timestamp);
    body->x = body->xstart = xstart;
    body->y = body->ystart = ystart;
  }
  auto at = [&](std::size_t i) -> std::optional<double> {
    if (i < v.size()) return v[i];
    return std::nullopt;
  };
  // Counts are u8 on the wire; NaN counts as none.
  const std::size_t n = static_cast<std::size_t>(WireInt(at(9).value_or(0), 255));
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<double> e = at(10 + i);
    if (!e) continue;
    const auto kv = kvp_split(WireInt(*e));
    // A pattern not built on this device builds no action, as the base's.
    const eng::TypeInfo* pattern = to_enemy_pattern_obj_id(kv[0]);
    AddEnemyPattern(pattern ? pattern : &oEnemyPattern::StaticType(), static_cast<double>(kv[1]));
  }
  const std::optional<double> m_raw = at(10 + n);
  const std::size_t m = static_cast<std::size_t>(WireInt(m_raw.value_or(0), 255));
  for (std::size_t i = 0; i < m; ++i) {
    const std::optional<double> e = at(11 + n + i);
    if (!e) {
      eng::Log& log = world().log();
      log.Write(type().name + "???? Found undefined init kvp pair #" + std::to_string(i) + "/" +
                std::to_string(m));
      log.Write("----state_values length=" + std::to_string(v.size()));
      log.Write("----number of KVP=" + std::to_string(m));
      log.Write("----number of PAT=" + std::to_string(n));
      continue;
    }
    const auto kv = kvp_split(WireInt(*e));
    SetBodyConfig(static_cast<int>(kv[0]), static_cast<double>(kv[1]));
  }
}
