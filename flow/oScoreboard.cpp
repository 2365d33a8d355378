#include "flow/oScoreboard.h"

#include <algorithm>
#include <cmath>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/hud_calls.h"
#include "flow/oPathManager.h"
#include "flow/waves_fn.h"
#include "net/knet_entity.h"
#include "net/knet_obj_id.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "objects/oCoin.h"
#include "objects/oObject.h"
#include "objects/scoreboard_calls.h"
#include "services/kvl_achievements.h"
#include "services/progress_record.h"
#include "ui/ui_hud_fn.h"

ENG_REGISTER(oScoreboard);

namespace {

[[maybe_unused]] const bool state_types_registered = [] {
  // time start, time total, game start, coins, wave, score, focal object,
  // boss letter, game end.
  knet_register_state_types("oScoreboard", {KNET_U32, KNET_U16, KNET_U32, KNET_U16, KNET_U8,
                                            KNET_U16, KNET_U16, KNET_U8, KNET_U32});
  return true;
}();

std::string Num(double v) {
  return eng::NumberToString(v);
}

// The saved record is written at once, as every coin and best score is.
void SaveRecord() {
  if (progress_record().IsMap()) kvl_gamedata_save();
}

}  // namespace

oScoreboard* find_scoreboard(eng::World& w) {
  return w.Last<oScoreboard>();
}

std::string NetScore::ToString() const {
  return "player " + Num(player_idx) + " coin " + Num(coin_index) + " at " + Num(timestamp);
}

void oScoreboard::OnCreate() {
  oknet_game::OnCreate();
  const eng::Layer* layer = world().FindLayer("Instances");
  _wave_path_manager = world().Create<oPathManager>(x, y + 20, layer ? layer->depth : 0)->id();
  SetWaveIndexSource(
      id(), [](const eng::Instance& i) { return static_cast<const oScoreboard&>(i)._wave_index; });
  OfferCalls();
  // The host's scoreboard travels; a client's arrives as the host's copy.
  if (knet_is_host()) knet_entity_init(*this);
}

void oScoreboard::OfferCalls() {
  const eng::InstanceId self = id();
  eng::World& w = world();
  // Every call finds the scoreboard again, so none outlives it.
  auto with = [self, &w](auto fn) {
    return [self, &w, fn](auto... args) {
      oScoreboard* sb = w.Find<oScoreboard>(self);
      return sb ? fn(*sb, args...) : decltype(fn(*sb, args...))();
    };
  };
  auto& calls = w.Get<ScoreboardCalls>();
  calls.AddScore = with([](oScoreboard& s, double n) { s.AddScore(n); });
  calls.DoWaveEndEffects =
      with([](oScoreboard& s, eng::InstanceId i, double p) { s.DoWaveEndEffects(i, p); });
  calls.EnqueueHammerDemand =
      with([](oScoreboard& s, double t, const eng::Value& hx, const eng::Value& hy,
              const eng::Value& object) { s.EnqueueHammerDemandFor(t, hx, hy, object); });
  calls.EnqueueProgress = with([](oScoreboard& s, double id, double hits, double ts, double p) {
    s.EnqueueProgress(id, hits, ts, p);
  });
  calls.HammerArrived = with([](oScoreboard& s, double id) { s.TakeHitAhead(id); });
  calls.BossWaveSuccess = with([](oScoreboard& s) { return s._boss_wave_success; });
  calls.WaveFocalInst = with([](oScoreboard& s) {
    return s.world().Exists(s._wave_focal_inst) ? s._wave_focal_inst : eng::kNoInstance;
  });
  calls.GetBossLetter = with([](oScoreboard& s) {
    return s.GetBossLetter() > 0 ? s.GetBossLetter() : static_cast<double>(KVL_NONE);
  });
  calls.GameEnded = with([](oScoreboard& s) { return s.IsGameEnded(); });
  calls.IsGameRunning = with([](oScoreboard& s) { return s.IsGameRunning(); });
  calls.IsWaveStarted = with([](oScoreboard& s) { return s.IsWaveStarted(); });
  calls.IsInBossMode = with([](oScoreboard& s) { return s.IsInBossMode(); });
  calls.ToggleBossMode =
      with([](oScoreboard& s, bool on, bool success) { return s.ToggleBossMode(on, success); });
  calls.AddCoin = with([](oScoreboard& s, double n) { s.AddCoin(n); });
  calls.AddTime = with([](oScoreboard& s, double sec, double ts) { s.AddTime(sec, ts); });
  calls.ClearWave = with([](oScoreboard& s, double p, double t) { s.ClearWave(p, t); });
  auto& director = w.Get<WaveDirectorLinks>();
  director.main_kind = with([](oScoreboard& s) { return s._game_main_enemy_obj; });
  director.in_boss_mode = with([](oScoreboard& s) { return s.IsInBossMode(); });
  director.path_manager = with([](oScoreboard& s) { return s._wave_path_manager; });
  director.hammer_spawner = with([](oScoreboard& s) { return s._wave_hammer_spawner; });
  if (!knet_is_client()) {
    w.Get<ObjectIdSource>().NewObjectId = with([](oScoreboard& s) { return s.NewObjectId(); });
  }
}

void oScoreboard::OnCleanUp() {
  world().log().Write("============= HEY oScoreboard is cleaning up =============");
  _score_records.clear();
  _wave_prog_records.clear();
  // A newer scoreboard keeps the seams it offered.
  if (world().Last<oScoreboard>() != this && world().Last<oScoreboard>() != nullptr) return;
  world().Get<ScoreboardCalls>() = ScoreboardCalls{};
  world().Get<WaveDirectorLinks>() = WaveDirectorLinks{};
  world().Get<ObjectIdSource>().NewObjectId = nullptr;
}

// --- The timer.

double oScoreboard::GetTimeRemaining() const {
  double remaining = _time_total + _frozen_total;
  const double now = _time_frozen ? _freeze_start : GetGameTime();
  if (_time_start != 0 && _game_start > 0) remaining -= (now - _game_start) / 1000;
  return std::max(std::ceil(remaining), 0.0);
}

void oScoreboard::AddTime(double seconds, double ts) {
  _time_total += seconds;
  _clock_timestamp = ts;
}

void oScoreboard::FreezeTimer() {
  if (_time_frozen) return;
  world().log().Write("Freezing Timeline");
  _time_frozen = true;
  _freeze_start = GetGameTime();
  kvle_dispatchEvent(EV_TIMER_FROZEN, {}, oknet_game::StaticType());
}

void oScoreboard::UnfreezeTimer() {
  if (!_time_frozen) return;
  world().log().Write("Unfreezing Timeline");
  _time_frozen = false;
  _frozen_total += (GetGameTime() - _freeze_start) / 1000;
  kvle_dispatchEvent(EV_TIMER_UNFROZEN, {}, oknet_game::StaticType());
}

// --- Coins and score.

void oScoreboard::AddCoin(double n, bool from_sync) {
  if (!from_sync) _coins_collected += n;
  eng::Value rec = progress_record();
  if (!rec.IsMap()) return;
  rec.Set("coins", progress_number("coins") + n);
  SaveRecord();
}

void oScoreboard::AddScore(double n) {
  _score_earned += n;
  if (n <= 0) return;
  const auto& hud = world().Get<HudCalls>();
  if (hud.ScoreSetNumber) hud.ScoreSetNumber(_score_earned);
  if (hud.ScoreDoPunch) hud.ScoreDoPunch();
  RecordBestScore();
}

void oScoreboard::RecordBestScore() {
  const auto& hud = world().Get<HudCalls>();
  const int slot = std::clamp(_game_players, 1, kHiscoreSlots) - 1;
  if (_score_earned <= progress_entry("hiscore", slot, 0)) return;
  kvl_lb_post_score(slot, _score_earned);
  set_progress_entry("hiscore", slot, _score_earned, kHiscoreSlots, 0);
  SaveRecord();
  if (hud.NewRecordShow) hud.NewRecordShow();
}

bool oScoreboard::TryAddScoreRecord(NetScore record) {
  oCoin* coin = nullptr;
  world().ForEach<oCoin>([&](oCoin* c) {
    if (!coin && c->_obj_id == record.coin_index) coin = c;
  });
  if (!coin) return false;
  // A claim from the future would hold the claim back and then shut out every
  // later claim: it counts from no later than now, and no earlier than the
  // coin's own start.
  const double now = GetGameTime();
  record.timestamp = std::clamp(record.timestamp, std::min(coin->init_timestamp, now), now);
  coin->_collector_index = record.player_idx;
  world().Destroy(coin);
  // A claim held up on its way (a segment sent again) may come after a later
  // one was committed: nothing can take this coin from it any more, so it
  // counts at once rather than being lost.
  if (record.timestamp <= _score_timestamp) {
    AddCoin(1);
    return true;
  }
  for (std::size_t i = 0; i < _score_records.size(); ++i) {
    if (!_score_records[i].ConflictsWith(record)) continue;
    if (record.timestamp >= _score_records[i].timestamp) return false;
    _score_records.erase(_score_records.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  auto at = std::upper_bound(
      _score_records.begin(), _score_records.end(), record,
      [](const NetScore& a, const NetScore& b) { return a.timestamp < b.timestamp; });
  _score_records.insert(at, record);
  return true;
}

void oScoreboard::CommitScoreRecord(std::size_t index) {
  const NetScore r = _score_records[index];
  _score_records.erase(_score_records.begin() + static_cast<std::ptrdiff_t>(index));
  AddCoin(1);
  _score_timestamp = std::max(_score_timestamp, r.timestamp);
}

double oScoreboard::NewObjectId() {
  const double id = next_object_id;
  next_object_id = next_object_id >= 65535 ? 1 : next_object_id + 1;
  return id;
}

// --- Frame phases.

void oScoreboard::OnEarlyUpdate() {
  if (knet_is_client()) {
    ForgetOldHitsAhead();
    return;
  }
  SpawnDueClockAndItem();
}

void oScoreboard::TakeHitAhead(double hammer_id) {
  auto it = _hits_ahead.find(hammer_id);
  if (it == _hits_ahead.end()) return;
  const EarlyHit hit = it->second;
  _hits_ahead.erase(it);
  EnqueueProgress(hammer_id, 1, hit.ts, hit.player);
}

void oScoreboard::ForgetOldHitsAhead() {
  // A hammer that never comes is let go after a while.
  const double now = GetGameTime();
  std::erase_if(_hits_ahead, [&](const auto& kv) { return now - kv.second.heard >= kHitAheadMs; });
}

void oScoreboard::OnLateUpdate() {
  if (knet_is_client() || !IsGameStarted()) return;
  while (_score_records.size() > _score_records_max) CommitScoreRecord(0);
  // The clock stands still once the game is over, so no claim would come due:
  // those made before the end (and those that reach the host after it, from
  // clients still waiting for the end) count at once.
  if (IsGameEnded()) {
    while (!_score_records.empty()) CommitScoreRecord(0);
  }
  const double now = GetGameTime();
  for (std::size_t i = _score_records.size(); i-- > 0;) {
    if (_score_records[i].timestamp + _score_timeout <= now) CommitScoreRecord(i);
  }
  ApplyDueHits();
}

// --- Replication.

void oScoreboard::EntityInit(EntityState& st) {
  if (!knet_entity_get_cached_state_types(type())) {
    knet_entity_set_cached_state_types(type(), *knet_registered_state_types(type()));
  }
  knet_entity_declare(st, type(), KNET_DEFAULT_INTERVAL);
  st.state_timestamp = -EntityState::kOnce;
}

void oScoreboard::EntitySnapshot(EntityState& st) {
  st.state_values = {_time_start,
                     std::clamp(_time_total, 0.0, 65535.0),
                     std::max(_game_start, 0.0),
                     std::clamp(_coins_collected, 0.0, 65535.0),
                     std::clamp(_wave_index, 0.0, 255.0),
                     std::clamp(_score_earned, 0.0, 65535.0),
                     find_ruq_obj_id(_wave_focal_inst),
                     std::clamp(GetBossLetter(), 0.0, 255.0),
                     std::max(_game_end, 0.0)};
}

void oScoreboard::EntityApply(const EntityState& st, double) {
  const std::vector<double>& v = st.state_values;
  if (v.size() < 9) return;
  auto finite = [](double d) { return std::isfinite(d) ? d : 0.0; };
  const double host_start = finite(v[0]);
  // The clock runs from the host's start (network time), so its game time
  // is the host's and not late by the trip of this state. The first start
  // heard also replaces one this device made itself: its own start comes a
  // frame or more after the host's, and would keep its game that late.
  if (host_start > _time_start || (host_start > 0 && !_host_start_taken)) {
    if (_time_start == 0 && _time_paused) _time_paused = false;
    _time_start = host_start;
    _host_start_taken = true;
  }
  _time_total = std::max(finite(v[1]), _time_total);
  const double before = _game_start;
  _game_start = finite(v[2]);
  if (before <= 0 && _game_start > 0) {
    hide_game_start_pause_btn();
    hide_btn_dash_drag();
    hide_instruction();
    if (!_time_frozen) show_timer_display();
  }
  const double coins = finite(v[3]);
  if (coins > _coins_collected) AddCoin(coins - _coins_collected, true);
  _coins_collected = coins;
  _wave_index = finite(v[4]);
  const double score_before = _score_earned;
  _score_earned = finite(v[5]);
  // The team's score is every player's best too. Before this device's own
  // start the team size is not known yet: the start records it then.
  const Game_Ctrl* gc = world().First<Game_Ctrl>();
  if (_score_earned > score_before && (!gc || gc->is_game_started)) RecordBestScore();
  _wave_focal_inst = find_ruq_inst(finite(v[6]));
  SetBossLetter(finite(v[7]));
  _game_end = finite(v[8]);
}
