// The scoreboard's game rules on the host (or a device playing alone): the
// start gate, the loop of waves, hammer hits, clocks and special pickups,
// boss mode and the theme. Clients follow the host's messages.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/audio_fn.h"
#include "core/sound_bank.h"
#include "core/twerp.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/boss_waves.h"
#include "flow/networked_create.h"
#include "flow/oPathManager.h"
#include "flow/oScoreboard.h"
#include "flow/oSpawner_Hammer.h"
#include "flow/oSpawner_presets.h"
#include "flow/wave_layouts.h"
#include "flow/waves_fn.h"
#include "hostiles/oBoss.h"
#include "hostiles/oGate.h"
#include "hostiles/oHammer.h"
#include "hostiles/oObstacle.h"
#include "net/knet_protocol.h"
#include "net/knet_time.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "objects/oClock.h"
#include "objects/oCoin.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oTween.h"
#include "services/analytics_fn.h"
#include "services/item_fn.h"
#include "services/test_data_fn.h"
#include "ui/ui_hud_fn.h"
#include "widgets/Game_BG_Ctrl.h"

namespace {

// Room pixels. Coins are scattered around this point, and passengers coming in from a side are
// aimed roughly at it.
constexpr double kFieldMidX = 446, kFieldMidY = 224;
constexpr int kGameMusic = 31;

std::string Num(double v) {
  return eng::NumberToString(v);
}

// Degrees, counterclockwise from the right, in 0 up to 360. Room y grows downward, so the y
// difference is negated: a target straight above gives 90, and one straight below gives -90, which
// becomes 270.
double DirectionTo(double x0, double y0, double x1, double y1) {
  const double d = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return std::fmod(d + 360, 360);
}

// Enemies by object identifier; the start gate is no enemy.
oEnemy* FindEnemy(eng::World& w, double obj_id) {
  oEnemy* found = nullptr;
  w.ForEach<oEnemy>([&](oEnemy* e) {
    if (!found && e->_obj_id == obj_id) found = e;
  });
  return found;
}

// The type is looked up by name at run time, so its header is not needed here; a name that is not
// registered destroys nothing.
void DestroyEvery(eng::World& w, const char* type_name) {
  if (const eng::TypeInfo* t = eng::TypeRegistry::Find(type_name)) {
    w.ForEach(*t, [&](eng::Instance* i) { w.Destroy(i); });
  }
}

int MyIndex() {
  const Game_Ctrl* gc = game_ctrl();
  return gc ? gc->my_index : 0;
}

}  // namespace

// --- The start of a game.

void oScoreboard::InitWave() {
  _boss_index = 0;
  _boss_wave_success = eng::Value();
  _boss_name.clear();
  _wave_index = 0;
  // Must be above zero although the gate has no health to take: WaveProgress reports an end only
  // when the health was positive before the call, so with 0 the gate's hit would never lead to
  // NextWave. The coins and score set here are what that first NextWave pays.
  _wave_health = 1;
  _wave_coins = 3;
  _wave_score = 5;
  _game_main_enemy_obj = init_random_main_enemy_type();
  world().log().Write("This game's main enemy is " + _game_main_enemy_obj->name);

  if (auto* gate =
          dynamic_cast<oGate*>(CreateNetworked(450, 100, "Instances", oGate::StaticType()))) {
    // The hammer finds its target by this identifier, so the gate needs one before SetTargetId
    // below.
    if (gate->_obj_id <= 0) gate->_obj_id = NewObjectId();
    gate->sprite_index = world().graphics().FindSprite("s_go_rainbow");
    gate->image_blend = eng::kWhite;
    gate->_shadow_y_offset = 8;
    // DoWaveEndEffects destroys the focal object and drops the coins where it stood.
    SetFocalObject(gate->id());
    // AimHammer looks among enemies, and the gate is none, so the target is set by hand.
    if (auto* hammer = dynamic_cast<oHammer*>(SpawnHammer(450, 200))) {
      hammer->SetTargetId(gate->_obj_id);
    }
  }
  if (auto* bg = dynamic_cast<oSpawner*>(
          CreateNetworked(450, 50, "Instances", oSpawner_Background::StaticType()))) {
    bg->spawn_networked_obs = true;
    _wave_transition_spawner = bg->id();
  }
  knet_flush(world());
}

// --- Hammer hits.

bool oScoreboard::EnqueueProgress(double hammer_id, double hits, double ts, double player) {
  // Every hammer hits once, whatever a message says.
  hits = 1;
  oHammer* hammer = nullptr;
  world().ForEach<oHammer>([&](oHammer* h) {
    if (!hammer && h->_obj_id == hammer_id) hammer = h;
  });
  const bool decides = !knet_is_client();
  if (!hammer) {
    if (decides) return false;
    // A client without the hammer has two cases: its own claim was counted already and moves to
    // the host's word, or the hammer has not come yet and the hit is kept for TakeHitAhead. A
    // repeat of a counted hit is neither, which the count() test below sees to.
    if (FollowHostHit(hammer_id, ts, player)) return true;
    if (!_hits_by_hammer.count(hammer_id)) _hits_ahead[hammer_id] = {ts, player, GetGameTime()};
    return false;
  }
  // The collector may already be this same player; another player's hammer, or one taken by a wave
  // clear, is refused.
  if (hammer->_collector_index != COLLECTOR_NONE && hammer->_collector_index != player) {
    return false;
  }
  // The insert both tests and marks: its second member is false when this hammer was counted
  // before.
  if (!_hammers_counted.insert(hammer->id()).second) return false;
  if (decides) {
    const double now = GetGameTime();
    // A claim counts no earlier than the hammer's start and no later than now: with a start of
    // 10000 and now 12000, a claim of 13000 becomes 12000 and one of 9000 becomes 10000. The inner
    // min keeps the bounds in order for a hammer whose start still lies ahead, as std::clamp
    // requires.
    ts = std::clamp(ts, std::min(hammer->init_timestamp, now), now);
  }
  hammer->destroy_timestamp = ts;
  hammer->_collector_index = player;
  // The hit lands when the hammer's effect has played: taken at 12000 with an effect of 500, it is
  // due at 12500.
  const double due = ts + hammer->vfx_anim_time;
  const double target = hammer->GetTargetId();
  _hits_by_hammer[hammer_id] = {player, ts, due, target};
  if (oEnemy* e = FindEnemy(world(), target)) {
    e->DoHitAnimation(due);
  } else {
    // The start gate's hit ends up here too. It is still queued below, because wave progress does
    // not depend on finding an enemy.
    world().log().Write("xxx Cannot find anything _obj_id==" + Num(target));
  }
  if (!decides) return true;
  // A hit thrown before this wave was loaded (its message came late) was
  // thrown in an earlier wave, which is over.
  const int wave = ts >= _wave_start ? _wave_serial : _wave_serial - 1;
  // With _wave_serial 4 and a wave start of 20000, a hit thrown at 19800 is queued for wave 3, and
  // ApplyDueHits drops it.
  const QueuedProgress q{hits, due, target, player, wave};
  // The new hit goes in front of the first one due at the same time or earlier. That keeps the
  // list descending, so the back is the next due, and hits due together are applied in the order
  // they were queued.
  auto at = std::find_if(_wave_prog_records.begin(), _wave_prog_records.end(),
                         [&](const QueuedProgress& r) { return r._t <= due; });
  _wave_prog_records.insert(at, q);
  return true;
}

// Two players took one hammer at nearly the same time, each on its own
// device. The host counts the claim it learns of first and passes on only
// that one, so a client that counted its own claim takes the host's: its
// target's hit pause moves to the host's time while it has not begun, and
// every device's enemy keeps one clock.
bool oScoreboard::FollowHostHit(double hammer_id, double ts, double player) {
  auto it = _hits_by_hammer.find(hammer_id);
  if (it == _hits_by_hammer.end()) return false;
  CountedHit& hit = it->second;
  // The host's word matches what is already recorded, so there is nothing to move.
  if (hit.player == player && hit.ts == ts) return false;
  // The effect's length is taken from the old pair, so this must come before ts is overwritten:
  // 1000 due at 1500, moved to 1100, becomes due at 1600.
  hit.due = ts + (hit.due - hit.ts);
  hit.ts = ts;
  hit.player = player;
  world().log().Write("Hammer " + Num(hammer_id) + " hit for player#" + Num(player) + " at " +
                      Num(ts) + ", as the host counted it");
  // The hammer is named so that its hit is laid out even if the host's time puts it before the old
  // start of the pause.
  RelayHitPause(hit.target, hammer_id);
  return true;
}

void oScoreboard::RelayHitPause(double target, std::optional<double> also_hammer) {
  oEnemy* e = FindEnemy(world(), target);
  // A pause that has begun (or gone by) stands.
  if (!e || e->enemy_hit_acting || e->enemy_hit_timestamp == 0) return;
  // The window not yet begun holds the hits on this enemy still ahead of
  // it; it is laid out again from them.
  const double start = e->enemy_hit_timestamp;
  // The old window is wiped first, so that what DoHitAnimation lays out below comes from the hits
  // that still count and not from the one moved or withdrawn.
  e->enemy_hit_timestamp = 0;
  e->enemy_hit_act_end_t = 0;
  for (const auto& [id, other] : _hits_by_hammer) {
    // With a start of 5000 and the named hammer now due at 4950, hits due at 4950 and 5200 are
    // laid out again, while another due at 4800 is left out as past. When no hammer is named, the
    // empty optional equals no id and the start alone decides.
    if (other.target == target && (id == also_hammer || other.due >= start)) {
      e->DoHitAnimation(other.due);
    }
  }
}

bool oScoreboard::HammerGoneUncounted(double hammer_id) {
  // A recorded hit means that somebody was credited, even if the hammer itself is gone by now.
  if (_hits_by_hammer.count(hammer_id)) return false;
  bool on_field = false;
  world().ForEach<oHammer>([&](oHammer* h) {
    if (h->_obj_id == hammer_id) on_field = true;
  });
  return !on_field;
}

void oScoreboard::ForgetRefusedHit(double hammer_id, double player) {
  auto it = _hits_by_hammer.find(hammer_id);
  // The record may have passed to another player through FollowHostHit; a refusal of this player's
  // claim must then leave it alone.
  if (it == _hits_by_hammer.end() || it->second.player != player) return;
  const double target = it->second.target;
  // The hit has to be out of the map before RelayHitPause reads the map again, and the target is
  // copied first because the erase ends the iterator.
  _hits_by_hammer.erase(it);
  world().log().Write("Hammer " + Num(hammer_id) + " hit for player#" + Num(player) +
                      " not counted by the host");
  RelayHitPause(target, std::nullopt);
}

// Applies every due hit to its enemy, adds them up and reports them to WaveProgress in one call,
// so a frame with several hits can end the wave only once. The player of the last hit counted is
// the one credited with the wave's end.
void oScoreboard::ApplyDueHits() {
  const double now = GetGameTime();
  double amount = 0;
  double player = KVL_NONE;
  // Latest due first: the due ones sit at the back, the earliest last.
  while (!_wave_prog_records.empty() && _wave_prog_records.back()._t <= now) {
    const QueuedProgress q = _wave_prog_records.back();
    _wave_prog_records.pop_back();
    // A hit in flight when its wave ended (a wave clear, a boss key) does
    // not count against the next one.
    if (q.wave != _wave_serial) continue;
    if (oEnemy* e = FindEnemy(world(), q._e)) e->TryTakeDamage(q._v, q.player_idx, q._t);
    // Counted even when the enemy is no longer found: the wave's health is a tally of hits,
    // separate from the health of single enemies.
    amount += q._v;
    player = q.player_idx;
  }
  if (amount <= 0 || !WaveProgress(amount, player)) return;
  if (IsInBossMode()) {
    world().log().Write("BOSS mode success!");
    // Boss mode goes off before NextWave, which reads the result to choose the outro. The
    // ClearWave inside finds the wave's health at 0 already and so does not start a wave itself;
    // the call below does it once.
    ToggleBossMode(false, true);
  }
  NextWave();
}

// Takes hits off the wave's health and returns true only for the call that brings it from above 0
// to 0. Later calls on an ended wave return false, so callers may report again without starting
// two waves.
bool oScoreboard::WaveProgress(double hits, double player) {
  world().log().Write("====== WaveProgress ====== (" + Num(hits));
  const double before = _wave_health;
  if (_game_start <= 0) {
    // The first hit opens the game whatever its size. The start is at least 1 because 0 means that
    // the game has not begun.
    _game_start = std::max(GetGameTime(), 1.0);
    _wave_health = 0;
    hide_game_start_pause_btn();
    hide_btn_dash_drag();
    hide_instruction();
    if (!_time_frozen) show_timer_display();
  } else {
    _wave_health -= hits;
  }
  if (_wave_health <= 0) {
    _wave_health = 0;
    // Safe to repeat for an ended wave: once the focal object is gone, nothing is found and no
    // coins are paid.
    DoWaveEndEffects(_wave_focal_inst, player);
  } else {
    world().log().Write(std::string(IsInBossMode() ? "BossProgress+" : "WaveProgress+") +
                        Num(hits) + " (not ended (" + Num(_wave_health));
  }
  return before > 0 && _wave_health == 0;
}

void oScoreboard::DoWaveEndEffects(eng::InstanceId inst, double player) {
  eng::Instance* i = world().Find(inst);
  if (!i) return;
  // The place is read before the object is destroyed, as the coins start from it.
  const double ix = i->x, iy = i->y;
  world().Destroy(i);
  // A client removes its copy but leaves the coins to the host. A negative player, which ClearWave
  // passes for a failed wave, earns none.
  if (knet_is_client() || player < 0) return;
  double coins = get_wave_coins_base(_wave_index);
  if (const Game_Ctrl* gc = game_ctrl()) {
    const double extra = gc->GetPlayerItemLevelValue(static_cast<int>(player), ITEM_WAVE_COINS);
    // A negative level value means no bonus, and must not reduce the base amount.
    if (extra >= 0) coins += extra;
  }
  SpawnCoins(ix, iy, coins, true);
}

// --- What the host puts on the field.

void oScoreboard::SpawnCoins(double cx, double cy, double n, bool tweened) {
  world().log().Write("Spawning " + Num(n) + (tweened ? " tweened" : " static") +
                      " coins for wave#" + Num(_wave_index));
  // A fractional n rounds up: 2.5 gives the passes 0, 1 and 2, so three coins.
  for (int i = 0; i < n; ++i) {
    auto* coin =
        dynamic_cast<oCoin*>(SpawnCollectible(kFieldMidX, kFieldMidY, oCoin::StaticType()));
    if (!coin || !tweened) continue;
    // The coin is created at a random spot near the middle, and that spot becomes its goal: it is
    // put back at the wave's end point and a tween sends it in the spot's direction.
    const double spot_x = coin->x, spot_y = coin->y;
    coin->x = coin->xstart = cx;
    coin->y = coin->ystart = cy;
    auto* tween = dynamic_cast<oTween*>(CreateNetworked(cx, cy, "Instances", oTween::StaticType()));
    if (!tween) continue;
    tween->_tween_target = coin->id();
    tween->debug_name = "coin_move";
    tween->InitPattern(&oMoveAlongAngle::StaticType());
    tween->init_timestamp = GetGameTime();
    tween->SetPatternConfig(CFG_DIRECTION, DirectionTo(cx, cy, spot_x, spot_y));
    tween->SetPatternConfig(CFG_LIFETIME, 1250);
  }
}

// Places the object 100 to 200 px from the given point at a random angle. The sine is subtracted
// because y grows downward: 90 degrees and 150 px from (446, 224) is (446, 74).
eng::Instance* oScoreboard::SpawnCollectible(double cx, double cy, const eng::TypeInfo& object) {
  eng::Random& rng = world().random();
  const double a = rng.Range(0, 360) * std::numbers::pi / 180;
  const double d = rng.Range(100, 200);
  return CreateNetworked(cx + d * std::cos(a), cy - d * std::sin(a), "Instances", object);
}

eng::Instance* oScoreboard::SpawnPassenger(const eng::TypeInfo& object, double ts) {
  eng::Random& rng = world().random();
  // Enters from the left or the right with equal chance, at a random height.
  const double px = rng.Next01() < 0.5 ? -16 : 916;
  const double py = rng.Range(20, 480);
  auto* o = dynamic_cast<oObject*>(CreateNetworked(px, py, "Instances", object));
  if (!o) return nullptr;
  o->InitPattern(&oMoveAlongAngle::StaticType());
  o->InitPattern(&oPatrolOrthoAngle::StaticType());
  o->init_timestamp = ts;
  // Up to 20 degrees off the middle, so that passengers do not all cross the same point. Adding
  // 360 before fmod keeps the result from going negative: 5 - 20 gives 345.
  o->SetPatternConfig(
      CFG_DIRECTION,
      std::fmod(DirectionTo(px, py, kFieldMidX, kFieldMidY) + rng.Range(-20, 20) + 360, 360));
  return o;
}

// Returns null on a client, where hammers come from the host, so callers must test the result.
eng::Instance* oScoreboard::SpawnHammer(double hx, double hy, const eng::TypeInfo* object) {
  if (knet_is_client()) return nullptr;
  eng::Instance* h = CreateNetworked(hx, hy, "Instances", object ? *object : oHammer::StaticType());
  if (!h) return nullptr;
  AimHammer(h);
  return h;
}

void oScoreboard::OnHammerSpawned(oSpawner&, eng::Instance* hammer, double) {
  if (!knet_is_client()) AimHammer(hammer);
}

// Gives the hammer the nearest enemy that can still use one. With none free the hammer keeps no
// target from here, and its hit still counts toward the wave.
void oScoreboard::AimHammer(eng::Instance* inst) {
  auto* hammer = dynamic_cast<oHammer*>(inst);
  if (!hammer) return;
  oEnemy* best = nullptr;
  double best_d = 0;
  world().ForEach<oEnemy>([&](oEnemy* e) {
    // An enemy with a maximum health of 2 is given at most two hammers; further ones go to the
    // next nearest.
    if (e->_destroyed || e->_bound_hammers >= e->_max_health) return;
    const double d = std::hypot(e->x - hammer->x, e->y - hammer->y);
    // At equal distance the later enemy wins.
    if (!best || d <= best_d) best = e, best_d = d;
  });
  if (!best) return;
  hammer->SetTargetId(best->_obj_id);
  // Reserved as soon as the hammer is aimed, so the next one spawned already sees it.
  best->_bound_hammers += 1;
}

void oScoreboard::EnqueueHammerDemandFor(double t, const eng::Value& hx, const eng::Value& hy,
                                         const eng::Value& object) {
  auto* spawner = world().Find<oSpawner_Hammer>(_wave_hammer_spawner);
  if (!spawner) return;
  // A coordinate that is no finite number is passed on as not given, leaving the place to the
  // spawner.
  auto num = [](const eng::Value& v) -> std::optional<double> {
    if (v.IsNumber() && std::isfinite(v.AsNumber())) return v.AsNumber();
    return std::nullopt;
  };
  const eng::TypeInfo* type = nullptr;
  if (object.IsText()) type = eng::TypeRegistry::Find(object.AsText());
  spawner->EnqueueDemand(t, num(hx), num(hy), type);
}

// --- The loop of waves.

void oScoreboard::NextWave() {
  world().log().Write("====== Prepping NextWave ======");
  if (knet_is_client()) return;
  // The result has three states: undefined after a normal wave, true for a beaten boss, false for
  // a lost one. It is read here before it is reset for the wave to come.
  const bool was_boss = !_boss_wave_success.IsUndefined();
  const bool beaten = was_boss && _boss_wave_success.AsBool();
  _boss_wave_success = eng::Value();
  if (was_boss) ga_level_end(_boss_name, beaten);
  _boss_name.clear();

  // Each wave gets a new spawner, so no pattern or demand carries over. It must exist before the
  // Load calls below, which find it through _wave_hammer_spawner.
  if (eng::Instance* old = world().Find(_wave_hammer_spawner)) world().Destroy(old);
  auto* spawner = world().CreateOnLayer<oSpawner_Hammer>(x - 20, y - 20, "Instances");
  _wave_hammer_spawner = spawner->id();

  // Pays for the wave that just ended, with the amounts set when it was loaded, so this must
  // precede the resets below. A lost boss wave pays nothing.
  if (!(was_boss && !beaten)) {
    SpawnCoins(kFieldMidX, kFieldMidY, _wave_coins, false);
    AddScore(_wave_score);
  }
  // Capped at 255 because the snapshot sends the wave number in 8 bits.
  _wave_index = std::min(_wave_index + 1, 255.0);
  if (beaten) _boss_index += 1;
  _wave_health = 1;
  _wave_coins = 3;
  _wave_score = 0;
  _wave_start = std::max(GetGameTime(), 1.0);
  // Moves on together with _wave_start, since EnqueueProgress compares a hit's time with the start
  // to pick its serial. Hits still queued from before are dropped by ApplyDueHits.
  ++_wave_serial;

  const bool boss = IsInBossMode();
  const bool outro = !boss && beaten;
  if (boss) {
    LoadBoss(_wave_index);
  } else if (outro) {
    LoadBossOutro(_wave_index);
  } else {
    LoadWave(_wave_index);
  }

  double health = 0;
  if (boss) {
    // The first boss is worth 100, and each boss beaten before adds 20, so the next one after a
    // win pays 120.
    _wave_score = 100 + 20 * _boss_index;
    // Fixed, and not summed from the enemies as in a normal wave.
    health = 3;
    _wave_coins = 10;
    world().ForEach<oEnemy>([&](oEnemy* e) {
      world().log().Write(e->GetDebugName() +
                          " patterns: " + std::to_string(e->enemy_pattern_list.size()));
    });
  } else if (outro) {
    _wave_score = 100;
    health = 1;
    _wave_coins = 0;
  } else {
    double threat = 0;
    world().ForEach<oEnemy>([&](oEnemy* e) {
      // Enemies of the cleared wave must not add to the health of the new one, or it would need
      // hits that nobody can land.
      if (e->_destroyed) return;
      health += e->_cur_health;
      threat += e->_threat_level;
    });
    const WavePay pay = NormalWavePay(health, threat, _wave_index);
    _wave_score = pay.score;
    _wave_coins = pay.coins;
  }
  _wave_health = health;
  world().log().Write("Got WAVE HEALTH ==========" + Num(health));

  spawner->spawn_networked_obs = true;
  // The callback holds the identifier and looks the scoreboard up again, so a spawner that
  // outlives it calls nothing.
  const eng::InstanceId self = id();
  spawner->OnObstacleSpawned = [self](oSpawner& s, eng::Instance* h, double t) {
    if (auto* sb = s.world().Find<oScoreboard>(self)) sb->OnHammerSpawned(s, h, t);
  };
  if (boss || outro) {
    spawner->SetOnDemand(true);
  } else {
    spawner->init_timestamp = _wave_start;
    spawner->_intro_time = 4000;
    spawner->_interval = 2000;
    // One hammer for each point of wave health: a wave of health 5 orders five.
    spawner->_num_to_spawn = health;
    spawner->AddObjectPattern(&oMoveAlongAngle::StaticType());
    spawner->AddObjectPatternConfig(CFG_WRAP_MODE, 1);
    // Called last, once the start, interval and number are set.
    spawner->CalculateEndTime();
  }

  _wave_special_item = nullptr;
  if (!boss && !outro) {
    Game_Ctrl* gc = game_ctrl();
    // The counters are handed over by address, and two of them are null when there is no session
    // controller.
    _wave_special_item = get_wave_special_item(
        _wave_index,
        {&_boss_spawned, gc ? &gc->waves_no_item : nullptr, gc ? &gc->games_no_boss : nullptr},
        world().random());
    // Game time is in milliseconds, so the pickup comes 3 seconds from now at the earliest.
    if (_wave_special_item) _wave_item_time = GetGameTime() + 3000;
  }
  knet_flush(world());
}

void oScoreboard::LoadWave(double n) {
  world().log().Write("Loading Wave #" + Num(n));
  // Nodes and angles held by the last wave's enemies would otherwise stay taken when the new
  // layout is chosen.
  if (auto* paths = world().Find<oPathManager>(_wave_path_manager)) paths->ClearPaths();
  // A boss wave destroys this spawner, so the normal wave after it makes a new one.
  if (!world().Exists(_wave_transition_spawner)) {
    if (auto* bg = dynamic_cast<oSpawner*>(
            CreateNetworked(450, 50, "Instances", oSpawner_Background::StaticType()))) {
      bg->spawn_networked_obs = true;
      _wave_transition_spawner = bg->id();
    }
  }
  WaveRandom();
  // After a beaten boss the theme and the frozen timer last through the outro; the first normal
  // wave brings both back.
  if (_time_frozen) ChangeTheme(THEME_NORMAL);
}

void oScoreboard::LoadBoss(double n) {
  world().log().Write("Loading Boss #" + Num(n));
  if (auto* paths = world().Find<oPathManager>(_wave_path_manager)) paths->ClearPaths();
  if (eng::Instance* bg = world().Find(_wave_transition_spawner)) world().Destroy(bg);
  _wave_transition_spawner = eng::kNoInstance;
  eng::Random& rng = world().random();
  const int kind = static_cast<int>(rng.IntRange(1, 3));
  const int variant = static_cast<int>(rng.IntRange(1, 3));
  LoadBossWave(kind, variant);
  _boss_name = GetBossName(kind, variant);
  world().log().Write("Loaded Boss: " + _boss_name);
  ga_level_start(_boss_name);
  SetBossLetter(GetRandomLetter(kind));
  if (auto* s = world().Find<oSpawner_Hammer>(_wave_hammer_spawner)) {
    s->SetOnDemand(true);
    s->AddObjectPattern(&oMoveAlongAngle::StaticType());
    s->AddObjectPatternConfig(CFG_WRAP_MODE, 2);
  }
  // Does nothing when ToggleBossMode has set the theme already.
  ChangeTheme(THEME_BOSS);
}

void oScoreboard::LoadBossOutro(double) {
  auto* s = world().Find<oSpawner_Hammer>(_wave_hammer_spawner);
  if (!s) return;
  s->SetOnDemand(true);
  s->AddObjectPattern(&oMoveAlongAngle::StaticType());
  s->AddObjectPatternConfig(CFG_WRAP_MODE, 1);
  s->AddObjectPatternConfig(CFG_SPEED, 60);
  // The outro's health is 1, so the hit of this one hammer, ordered 1.5 seconds into the wave, can
  // end it.
  s->EnqueueDemand(_wave_start + 1500, 0, 174, &oHammer_BossOutro::StaticType());
}

WavePay oScoreboard::NormalWavePay(double health, double threat, double wave) {
  // Both parts count in whole steps of 5: a threat of 12 in wave 7 pays 10 + 5 = 15. The limits
  // differ: a threat of exactly 5 pays 0, while wave 5 already pays 5.
  const double t = threat > 5 ? 5 * std::trunc(threat / 5) : 0;
  const double w = wave >= 5 ? std::trunc(wave / 5) * 5 : 0;
  return {t + w, health, get_wave_coins_extra(health)};
}

std::string oScoreboard::GetBossName(int kind, int variant) {
  const char* names[] = {"Unknown", "Cloud", "Wind", "Heart"};
  // Kind 2 with variant 3 gives "Wind3"; a kind outside 1 to 3 gives "Unknown" with its variant.
  return std::string(kind >= 1 && kind <= 3 ? names[kind] : names[0]) + std::to_string(variant);
}

int oScoreboard::GetRandomLetter(int kind) {
  const bool first = world().random().Next01() < 0.5;
  switch (kind) {
    case BOSS_KIND_CLOUD:
      return first ? 9 : 12;
    case BOSS_KIND_WIND:
      return first ? 10 : 12;
    case BOSS_KIND_HEART:
      return first ? 11 : 13;
    default:
      return 13;
  }
}

// --- Clocks and the special pickup.

void oScoreboard::SpawnDueClockAndItem() {
  if (!IsGameRunning() || !IsWaveStarted() || IsInBossMode()) return;
  const double now = GetGameTime();
  // The interval runs from _clock_timestamp, which a spawn, AddTime and a boss toggle all move, so
  // a clock comes no sooner than 5 seconds after the latest of these, and not while another is on
  // the field.
  if (!_time_frozen && world().Count(oClock::StaticType()) == 0 &&
      now >= _clock_timestamp + _clock_interval) {
    SpawnPassenger(oClock::StaticType(), now);
    _clock_timestamp = now;
  }
  if (_wave_special_item && now >= _wave_item_time && world().Count(*_wave_special_item) == 0) {
    world().log().Write("wave special item ================= " + _wave_special_item->name);
    SpawnPassenger(*_wave_special_item, now);
    // Cleared so that the pickup appears once in a wave.
    _wave_special_item = nullptr;
  }
}

// --- Boss mode.

bool oScoreboard::PeerBossToggleHonoured(bool on, bool success, double toggler) const {
  // A peer's fight needs a key that this host put on the field, in this
  // wave or an earlier one, and that nobody has taken on this device yet.
  // Keys stay until taken or gone off the field, on every device.
  if (on) {
    bool key = false;
    world().ForEach<oCollectible_BossKey>([&](oCollectible_BossKey* k) {
      if (k->_collector_index == COLLECTOR_NONE) key = true;
    });
    return key;
  }
  // A win is not taken from a peer: the host finds it itself in ApplyDueHits.
  if (success) return false;
  // The last one standing sends no death message: everybody else must drift.
  bool others_drift = true;
  world().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    // The reporting player is left out, as the report itself stands for them, and so are spawn
    // points without a player.
    if (p->player_index == toggler || !p->HasPlayer()) return;
    if (!(p->IsRespawning() && p->IsDrifting())) others_drift = false;
  });
  return others_drift;
}

void oScoreboard::AnswerBossEntry(bool confirmed, double ts, double toggler) {
  _boss_entry_pending = false;
  const double now = GetGameTime();
  if (confirmed) {
    // The host's time, and the clear that the entry waited for.
    if (std::isfinite(ts) && ts > 0) _boss_timestamp = ts;
    _clock_timestamp = _boss_timestamp;
    world().log().Write("BOSS mode confirmed at " + Num(_boss_timestamp));
    // On a client this clears the field only: NextWave returns at once there and the host sends
    // the new wave.
    ClearWave(toggler, _boss_timestamp, true);
    return;
  }
  world().log().Write("BOSS mode refused by the host");
  _boss_timestamp = 0;
  world().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    if (p->IsRespawning() && p->IsDrifting()) {
      p->TryRespawn(p->player_index, now, 5, p->x, p->y, false);
    }
  });
  // The host's timer never stood still: nothing of the frozen span counts.
  _freeze_start = now;
  // UnfreezeTimer, called in here, adds the time since _freeze_start to the clock, so that field
  // has to be reset before this call.
  ChangeTheme(THEME_NORMAL);
}

bool oScoreboard::ToggleBossMode(bool on, bool success, std::optional<double> ts,
                                 std::optional<double> toggler) {
  const bool local = !toggler;
  const double who = local ? MyIndex() : *toggler;
  const bool client = knet_is_client();
  // Must come before the duplicate test: the client is in boss mode already, so the host's yes
  // would look like a repeat and the entry would stay pending.
  if (client && !local && _boss_entry_pending) {
    AnswerBossEntry(on, ts.value_or(0), who);
    return true;
  }
  if (on == IsInBossMode()) {
    world().log().Write("Got duplicate boss_mode toggle: " + std::string(on ? "1" : "0"));
    return false;
  }
  const bool peer_on_host = !local && !knet_is_client();
  if (peer_on_host && !PeerBossToggleHonoured(on, success, who)) {
    world().log().Write("Refused boss_mode toggle " + std::string(on ? "1" : "0") +
                        " from player#" + Num(who) + " success " + (success ? "1" : "0"));
    return false;
  }
  const double now = GetGameTime();
  double at = ts.value_or(now);
  // A peer's time is held between the start of this wave and now. A client takes the host's time
  // as it is, unless it is not finite.
  if (peer_on_host || !std::isfinite(at)) {
    at = std::clamp(std::isfinite(at) ? at : now, std::min(_wave_start, now), now);
  }
  if (on) {
    _boss_wave_success = eng::Value();
    // At least 1, because 0 stands for boss mode being off.
    _boss_timestamp = std::max(at, 1.0);
    world().log().Write("BOSS mode ON at " + Num(_boss_timestamp));
    ChangeTheme(THEME_BOSS);
    _clock_timestamp = _boss_timestamp;
  } else {
    _boss_timestamp = 0;
    // Set before ClearWave below, as the NextWave it may start reads this result.
    _boss_wave_success = success;
    _boss_endtime = at;
    world().log().Write("BOSS mode OFF at " + Num(_boss_endtime) + " success " +
                        (success ? "1" : "0"));
    world().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
      if (p->IsRespawning() && p->IsDrifting()) {
        p->TryRespawn(p->player_index, now, 5, p->x, p->y, false);
      }
    });
    // After a win the boss theme stays for the outro, and LoadWave changes it later.
    if (!success) ChangeTheme(THEME_NORMAL);
    _clock_timestamp = _boss_endtime;
    _boss_entry_pending = false;
  }
  // A local change goes out; the host also passes on what it honoured from a
  // peer, with the times it applied (to the sender too: the answer to its
  // entry).
  if (local || peer_on_host) {
    const KnetValues v{_boss_timestamp, _boss_endtime, who, success ? 1.0 : 0.0};
    if (client) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_BOSS_MODE, v);
    } else {
      knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_BOSS_MODE, v);
    }
  }
  // A client's own entry clears nothing before the host has said yes: what
  // it would take away could not come back if the host said no.
  if (client && local && on) {
    _boss_entry_pending = true;
    return true;
  }
  // Comes last because it may run NextWave, which picks boss, outro or normal wave from the state
  // set above.
  ClearWave(who, on ? _boss_timestamp : _boss_endtime, success);
  return true;
}

// --- Clearing a wave.

void oScoreboard::ClearWave(double player, double time, bool success) {
  world().log().Write("Clearing Wave#" + Num(_wave_index));
  // With no player credited, DoWaveEndEffects pays no coins for a failed wave.
  if (!success) player = -1;
  eng::World& w = world();
  w.ForEach<oHammer>([&](oHammer* h) {
    // A hammer that a player has taken keeps its collector and time; the rest are marked as
    // cleared, so a later claim on them is refused.
    if (h->_collector_index == COLLECTOR_NONE) {
      h->_collector_index = COLLECTOR_CLEARED;
      h->destroy_timestamp = time;
    }
    w.Destroy(h);
  });
  DestroyEvery(w, "oHammerVFX");
  int count = 0;
  // The lists are copies: deaths pay coins and may end the wave meanwhile.
  w.ForEach<oEnemy>([&](oEnemy* e) {
    e->ClearSpawners();
    // Each goes where it stood at the clear's time, which a peer's message
    // brings a little later: so its end (and a boss's end effect) shows at
    // the same place on every device.
    const oObject* body = e->Body();
    // The time the body skipped is taken off, so that the place matches the enemy's own clock;
    // with no place for that time, it stays where it is.
    if (const auto at = e->PlaceAt(time - (body ? body->time_skipped : 0))) {
      e->SnapTo((*at)[0], (*at)[1]);
    }
    ++count;
    e->TryTakeDamage(e->_cur_health, player, 0);
  });
  w.ForEach<oClock>([&](oClock* c) {
    c->vfx_obj_idx = nullptr;
    w.Destroy(c);
  });
  w.ForEach<oCollectible>([&](oCollectible* c) {
    c->_collection_vfx = nullptr;
    w.Destroy(c);
  });
  w.ForEach<oObstacle>([&](oObstacle* o) { w.Destroy(o); });
  bool ended = false;
  if (count > 0) ended = WaveProgress(count, player);
  // Takes off whatever the enemy count left: health 5 with three enemies leaves 2, and this call
  // removes them. If the deaths above ended the wave already, both calls return false and NextWave
  // is not run twice.
  if (!ended) ended = WaveProgress(_wave_health, player);
  if (ended) NextWave();
}

// --- The theme.

void oScoreboard::ChangeTheme(int theme) {
  if (theme != THEME_BOSS) theme = THEME_NORMAL;
  // A repeated request must not restart the music or send the theme again.
  if (theme == _game_theme) return;
  Game_BG_Ctrl* bg = world().First<Game_BG_Ctrl>();
  if (theme == THEME_NORMAL) {
    if (bg) bg->Game_BG_transition(0, 1, EASE_LINEAR);
    UnfreezeTimer();
    show_timer_display();
    hide_ruq42_collection();
    DestroyEvery(world(), "oBossMusicPlay");
    try_play_music(kGameMusic);
    world().audio().StopClip(windfl);
  } else {
    if (bg) bg->Game_BG_transition(2, 2.5, EASE_OUT_CIRC);
    // Stops the play clock for the fight; the normal branch adds the frozen span back through
    // UnfreezeTimer.
    FreezeTimer();
    hide_timer_display();
    show_ruq42_collection();
    if (const eng::TypeInfo* music = eng::TypeRegistry::Find("oBossMusicPlay")) {
      world().Create(*music, 0, 0);
    }
  }
  _game_theme = theme;
  if (knet_is_host()) {
    knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_THEME, {1.0 * theme});
  }
}
