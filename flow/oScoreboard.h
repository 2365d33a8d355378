// The object of one game: the play timer, the team's coins and score, the
// object identifiers, and the rules of the waves, the hammers and boss mode.
// The host (or a device that plays alone) decides; a client keeps a
// replicated copy and follows the host's messages.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/helper_fn.h"
#include "engine/value.h"
#include "hostiles/boss_kinds.h"
#include "net/knet_entity_state.h"
#include "net/oknet_game.h"

inline constexpr int THEME_NORMAL = 0;
inline constexpr int THEME_BOSS = 1;

class oSpawner;

// One coin claim a client reported.
struct NetScore {
  double timestamp = 0;
  double player_idx = 0;
  double coin_index = 0;
  bool ConflictsWith(const NetScore& other) const { return coin_index == other.coin_index; }
  std::string ToString() const;
};

// One hammer hit waiting to be applied.
struct QueuedProgress {
  double _v = 0;  // hits
  double _t = 0;  // due game time
  double _e = 0;  // object identifier of the enemy hit
  double player_idx = 0;
  int wave = 0;  // the wave it was thrown in (`_wave_serial`)
};

// What a wave pays when it ends and the hits it takes.
struct WavePay {
  double score = 0;
  double health = 0;
  double coins = 0;
  bool operator==(const WavePay&) const = default;
};

class oScoreboard : public oknet_game, public KnetEntity {
  ENG_OBJECT(oScoreboard, oknet_game)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnEarlyUpdate() override;
  void OnLateUpdate() override;

  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;

  // --- Clock, score and coins.
  double GetTimeRemaining() const;
  void AddTime(double seconds, double ts);
  bool IsTimerFrozen() const { return _time_frozen; }
  void FreezeTimer();
  void UnfreezeTimer();
  void AddCoin(double n, bool from_sync = false);
  void AddScore(double n);
  // The best-score step: a score above the saved best of this team size is
  // the new best (saved, posted, the new-record label shown).
  void RecordBestScore();
  // The host's arbitration of a client's claim; true when it waits now.
  bool TryAddScoreRecord(NetScore record);
  bool TryAddScoreRecord(double timestamp, double player, double coin) {
    return TryAddScoreRecord(NetScore{timestamp, player, coin});
  }
  double NewObjectId();
  bool IsGameEnded() const { return _game_end > _game_start; }

  // --- Waves, hammers and boss mode.
  bool IsWaveStarted() const { return _game_start > 0; }
  bool IsInBossMode() const { return _boss_timestamp != 0; }
  int GetTheme() const { return _game_theme; }
  void InitWave();
  // True when this call counted the hit (or, on a client, moved its own
  // claim's hit to the host's word).
  bool EnqueueProgress(double hammer_id, double hits, double ts, double player);
  // A client's own hit that the host did not count (the hammer was gone
  // there: a clear took it first): the client forgets it too.
  void ForgetRefusedHit(double hammer_id, double player);
  // On the host: whether a claim on this hammer counts for nobody (the
  // hammer is gone and no hit was counted for it).
  bool HammerGoneUncounted(double hammer_id);
  // A client's copy of a hammer came after a hit on it was heard.
  void TakeHitAhead(double hammer_id);
  bool WaveProgress(double hits, double player);
  void NextWave();
  void ClearWave(double player, double time, bool success = true);
  // `toggler` is given for a peer's message (the session controller passes
  // the slot it came from); a local change passes none and is announced.
  bool ToggleBossMode(bool on, bool success = true, std::optional<double> ts = std::nullopt,
                      std::optional<double> toggler = std::nullopt);
  void ChangeTheme(int theme);
  void DoWaveEndEffects(eng::InstanceId inst, double player);
  void OnHammerSpawned(oSpawner& spawner, eng::Instance* hammer, double ts);
  eng::Instance* SpawnHammer(double x, double y, const eng::TypeInfo* object = nullptr);
  void SpawnCoins(double x, double y, double n, bool tweened = true);
  eng::Instance* SpawnCollectible(double x, double y, const eng::TypeInfo& object);
  eng::Instance* SpawnPassenger(const eng::TypeInfo& object, double ts);
  void SetFocalObject(eng::InstanceId inst) { _wave_focal_inst = inst; }
  void LoadWave(double n);
  void LoadBoss(double n);
  void LoadBossOutro(double n);
  static std::string GetBossName(int kind, int variant);
  // A normal wave's pay from its enemies' summed health and threat.
  static WavePay NormalWavePay(double health, double threat, double wave);
  int GetRandomLetter(int kind);
  void SetBossLetter(double v) { _boss_letter = v > 0 ? v : KVL_NONE; }
  double GetBossLetter() const { return _boss_letter > 0 ? _boss_letter : 0; }

  // --- Clock, score and coins.
  double _time_total = 30;
  bool _time_frozen = false;
  double _freeze_start = 0;
  double _frozen_total = 0;
  double _clock_timestamp = 0;
  double _coins_collected = 0;
  double _score_earned = 0;
  int _game_players = 1;
  std::vector<NetScore> _score_records;  // ascending claim time
  double _score_timestamp = 0;
  double _score_timeout = 200;
  std::size_t _score_records_max = 128;
  double next_object_id = 1;
  double _game_end = 0;
  // A client's copy has taken the host's start of the clock.
  bool _host_start_taken = false;

  // --- Waves.
  double _wave_index = 0;
  double _wave_health = 1;
  double _wave_score = 0;
  double _wave_coins = 3;
  double _wave_start = 0;
  double _game_start = 0;
  eng::InstanceId _wave_focal_inst = eng::kNoInstance;
  eng::InstanceId _wave_hammer_spawner = eng::kNoInstance;
  eng::InstanceId _wave_transition_spawner = eng::kNoInstance;
  eng::InstanceId _wave_path_manager = eng::kNoInstance;
  std::vector<QueuedProgress> _wave_prog_records;  // latest due first
  const eng::TypeInfo* _wave_special_item = nullptr;
  double _wave_item_time = 0;
  double _clock_interval = 5000;
  const eng::TypeInfo* _game_main_enemy_obj = nullptr;
  double _boss_timestamp = 0;
  double _boss_endtime = 0;
  double _boss_index = 0;
  eng::Value _boss_wave_success;  // undefined outside a finished boss wave
  std::string _boss_name;         // empty: none
  double _boss_letter = KVL_NONE;
  int _boss_spawned = 0;
  int _game_theme = THEME_NORMAL;
  // Counts the waves of this game, one more at each NextWave: a hit counts
  // only toward the wave it was thrown in.
  int _wave_serial = 0;
  // A client took a boss key: it shows the boss theme at once, and the
  // host's answer confirms the fight (the wave is cleared then) or takes it
  // back.
  bool _boss_entry_pending = false;
  // Hammers whose hit was counted once, so a repeated message counts nothing.
  std::set<eng::InstanceId> _hammers_counted;
  // The hit each hammer counted for, by the hammer's object identifier.
  struct CountedHit {
    double player = 0;
    double ts = 0;   // collection time
    double due = 0;  // when the target's hit pause begins
    double target = 0;
  };
  std::map<double, CountedHit> _hits_by_hammer;
  // Hits a client heard for a hammer it has not received yet (the hammer
  // was taken in the frame it came, and its state travels behind the hit):
  // by the hammer's identifier, until the hammer comes.
  struct EarlyHit {
    double ts = 0;
    double player = 0;
    double heard = 0;  // game time
  };
  std::map<double, EarlyHit> _hits_ahead;

 private:
  void CommitScoreRecord(std::size_t index);
  void ApplyDueHits();
  bool FollowHostHit(double hammer_id, double ts, double player);
  // Lays out again the hit pause of an enemy that has not begun, from the
  // hits still counted on it that are due from start on.
  void RelayHitPause(double target, std::optional<double> also_hammer);
  void ForgetOldHitsAhead();
  static constexpr double kHitAheadMs = 3000;
  void SpawnDueClockAndItem();
  bool PeerBossToggleHonoured(bool on, bool success, double toggler) const;
  // A client's pending entry, answered by the host.
  void AnswerBossEntry(bool confirmed, double ts, double toggler);
  void OfferCalls();
  void AimHammer(eng::Instance* hammer);
  // A boss phase orders its hammer from the wave's hammer spawner.
  void EnqueueHammerDemandFor(double t, const eng::Value& x, const eng::Value& y,
                              const eng::Value& object);
};

// The game's scoreboard, or null.
oScoreboard* find_scoreboard(eng::World& w);
