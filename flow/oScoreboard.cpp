#include "flow/oScoreboard.h"

#include <algorithm>

#include "engine/world.h"
#include "net/knet_time.h"
#include "objects/oObject.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oScoreboard);

void oScoreboard::OnCreate() {
  oknet_game::OnCreate();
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
  calls.GameEnded = with([](oScoreboard& s) { return s.IsGameEnded(); });
  calls.IsGameRunning = with([](oScoreboard& s) { return s.IsGameRunning(); });
  calls.IsWaveStarted = with([](oScoreboard& s) { return s.IsWaveStarted(); });
  calls.IsInBossMode = with([](oScoreboard& s) { return s.IsInBossMode(); });
  calls.ToggleBossMode =
      with([](oScoreboard& s, bool on, bool success) { return s.ToggleBossMode(on, success); });
  calls.AddCoin = with([](oScoreboard& s, double n) { s.AddCoin(n); });
  calls.AddTime = with([](oScoreboard& s, double sec, double ts) { s.AddTime(sec, ts); });
  calls.ClearWave = with([](oScoreboard& s, double p, double t) { s.ClearWave(p, t); });
  w.Get<ObjectIdSource>().NewObjectId = with([](oScoreboard& s) { return s.NewObjectId(); });
}

void oScoreboard::OnCleanUp() {
  auto& calls = world().Get<ScoreboardCalls>();
  calls.GameEnded = nullptr;
  calls.IsGameRunning = nullptr;
  calls.IsWaveStarted = nullptr;
  calls.IsInBossMode = nullptr;
  calls.ToggleBossMode = nullptr;
  calls.AddCoin = nullptr;
  calls.AddTime = nullptr;
  calls.ClearWave = nullptr;
  world().Get<ObjectIdSource>().NewObjectId = nullptr;
}

bool oScoreboard::ToggleBossMode(bool on, bool success) {
  if (on == IsInBossMode()) {
    world().log().Write("Got duplicate boss_mode toggle: " + std::string(on ? "1" : "0"));
    return false;
  }
  const double now = std::max(knet_game_time(world(), 0), 1.0);
  if (on) {
    _boss_timestamp = now;
  } else {
    _boss_timestamp = 0;
    _boss_endtime = now;
  }
  return true;
}

double oScoreboard::NewObjectId() {
  const double id = _obj_id_next;
  _obj_id_next = _obj_id_next >= 65535 ? 1 : _obj_id_next + 1;
  return id;
}
