// The enemy: an invisible controller that holds health, a queue of enemy
// patterns, the running action's tweens and spawners and the network
// identity, and owns one collision body (a timed object, by default a warned
// circle) that players see and touch. Every device runs the same queue from
// the same start time on the shared game clock; a hammer hit opens a hit pause
// after which the running action is skipped. The enemy's clock is its body's.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "flow/oSpawner.h"
#include "net/knet_entity_state.h"
#include "objects/oEnemyPattern.h"
#include "objects/tween_peer.h"

class oObject;
class oTween;

class oEnemy : public eng::Instance, public TweenPeer, public SpawnerOwner, public KnetEntity {
  ENG_OBJECT(oEnemy, eng::Instance)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDraw() override;

  // Type name + "(" + instance number, for log lines.
  std::string GetDebugName() const;

  // --- Body.
  // Destroys the current body without its effect, then adopts `body` (null:
  // none), which takes the enemy's identifier and init time and comes one
  // depth step forward.
  void SetCollisionBody(oObject* body);
  // The body while it exists, else null.
  oObject* Body() const override;
  // Recorded (this is what travels) and applied to the body.
  void SetBodyConfig(int key, double value);
  double GetBodyConfig(int key, double def) const;
  // A flat array [key, value, key, value, ...], each pair as SetBodyConfig.
  void BatchSetBodyConfig(const std::vector<double>& pairs);
  void SetHealth(double max);
  void SetHealth(double max, double current);
  // Moves the body and its start point, then SnapToBody.
  void SnapTo(double x, double y);
  // The body's start point becomes its position, the enemy takes the body's
  // position as position and start point, then SnapSpawners.
  void SnapToBody();
  // Spawners of the action that follow their owner move to the enemy.
  void SnapSpawners();
  // Between the two moves around `t` (or just beyond the last), as a
  // straight line.
  std::optional<std::array<double, 2>> PlaceAt(double t) const override;

  // --- Clock.
  void SetInitTimestamp(double t) override;
  double GetInitTimestamp() const;
  double GetCurrTimestamp() const;
  // Pauses or resumes the body's clock and every action tween's at `t` (the
  // current game time by default), showing the hit look either way.
  void PauseForAction(bool pause);
  void PauseForAction(bool pause, double t);
  void SetActionEndTime(double t) { _action_end = t; }
  // The init time while no action end is set.
  double GetActionEndTime() const;

  // --- Action building (called by patterns). Both return the new action end.
  double AddTween(oTween* tween);
  double AddSpawner(oSpawner* spawner);
  // A spawner that ends leaves the list (it is not destroyed).
  void RemoveSpawner(oSpawner* spawner) override;
  bool BoundHammersDifferFromHealth() const override { return _bound_hammers != _max_health; }
  void ClearSpawners();
  void ClearTweens();
  // None in the base; derived kinds give their bullet spawners.
  virtual oSpawner* CreateBaseSpawner(double t);
  virtual oSpawner* CreateSpawner(double t, std::string_view type = {});
  // A tween whose time is up, about to take its last step (at `end`, on
  // its clock) in this enemy's early update: nothing in the base.
  virtual void BeforeTweenFinishes(oTween&, double /*end*/) {}
  void OnTweenUpdated(const TweenUpdate& update) override;
  void OnTweenEnded(eng::InstanceId tween) override;
  // The call tween's function number, made by the body.
  void CallMainObjFn(double arg) override;
  void TakeTweenImgIdx(double img_idx) override;

  // --- Queue and damage.
  void AddEnemyPattern(const eng::TypeInfo* pattern, double count = PATTERN_REPEAT);
  // Parameters (an array map) for the last entry.
  void AddEnemyPatternParams(const eng::Value& pairs);
  // Ends the running action at `t` and moves the queue on.
  void NextBossAction(double t);
  // The damage dealt; `time` has no effect.
  double TryTakeDamage(double amount, double player, double time = 0);
  // Schedules the hit pause from game time `t`; overlapping hits merge.
  void DoHitAnimation(double t);
  // Starts an entry (null: none).
  void InitEnemyPattern(const std::shared_ptr<EnemyPattern>& entry);
  // Starts the queue's next entry.
  void InitNextEnemyPattern();
  // The running pattern's state, when it keeps one of that kind.
  template <class S>
  S* PatternStateAs() const {
    return dynamic_cast<S*>(pattern_state_.get());
  }

  // --- The entity events the replication layer delivers.
  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;
  bool EntityRemoveLater() override;
  // On a client: the enemy goes in the late update of the frame that begins
  // its pending hit pause (true), or now if none is pending (false: the
  // caller destroys it).
  bool RemoveAtHit();

  double _obj_id = -1;
  double init_timestamp = 0;
  double _max_health = 1;
  double _cur_health = 1;
  double _bound_hammers = 0;
  double _threat_level = 1;  // a kill scores 5 times this
  bool _is_boss = false;
  int word_cover_key = 0;           // the cover sticker a kill earns
  double _destroyer_id = KVL_NONE;  // player whose hit took health
  bool _destroyed = false;
  eng::InstanceId _main_obstacle = KVL_NONE;
  std::map<int, double> _init_configs;  // every SetBodyConfig, ascending keys
  std::vector<eng::InstanceId> _bullet_spawners;
  std::vector<eng::InstanceId> _action_tweens;
  std::optional<double> _action_end;
  std::vector<std::shared_ptr<EnemyPattern>> enemy_pattern_list;
  const eng::TypeInfo* enemy_pattern_obj = nullptr;  // null: none runs
  // Unset until the first entry starts; null then means none.
  std::optional<std::shared_ptr<EnemyPattern>> enemy_pat_struct_prev;
  bool _pattern_started = false;
  bool _pattern_ended = false;
  EnemyHook OnPatternStart;
  EnemyHook OnPatternEnd;
  double enemy_hit_timestamp = 0;  // 0: no pause pending
  double enemy_hit_act_end_t = 0;
  bool enemy_hit_acting = false;
  // On a client: the game time at which the host's removal takes effect (0:
  // none held).
  double _removal_due = 0;
  double enemy_hit_pattern_duration = 1000;
  // While an entry's end hook runs: the game time at which the entry ended
  // (its action's end by time, or the end of the hit pause that cut it).
  double _pattern_end_game_time = 0;
  double _act_margin_x = 100;
  double _act_margin_y = 100;
  double _img_idx = 0;
  bool _path_drawed = false;

 private:
  // Runs one handler of the running pattern, guarded; none during a hit pause.
  void RunPattern(void (EnemyPatternImpl::*handler)(oEnemy&, PatternState*) const, int kind,
                  int number);
  void UpdateHitPause();
  void CatchUpTweens();
  void FinishEndedTweens();
  void EndRunningPattern();
  void RetirePatternState();

  // The latest places the enemy was moved to, on its clock: a frame emits
  // spawns that fell due since the last, and each wave starts where the
  // enemy stood at its own time, not where the frame found it.
  struct Move {
    double t, x, y;
  };
  void RecordMove(bool jump);
  // Enough frames back for a peer's message about this moment to find it.
  static constexpr int kMoves = 24;
  std::array<Move, kMoves> moves_{};  // oldest first
  int move_count_ = 0;
  // The clock of the last update, when the frame's moves were all made.
  double checked_t_ = -std::numeric_limits<double>::infinity();

  int list_number_ = 0;  // number of the queue in log lines
  bool lists_freed_ = false;
  const EnemyPatternImpl* pattern_impl_ = nullptr;
  std::unique_ptr<PatternState> pattern_state_;
  // States of patterns left while their handler may still run; freed at the
  // next early update.
  std::vector<std::unique_ptr<PatternState>> retired_;
};
