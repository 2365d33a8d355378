// A play field for tests of boss actions: a manual game clock at 0, the
// "Instances" layer, and a stand-in boss whose spawner factory gives boss
// spawners with the timetable defaults of its kind's types that put nothing
// out and log each spawn; minions and small hazards are the real ones.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bosspatterns/boss_blocks.h"
#include "bosspatterns/oBossMove_F_Follow.h"
#include "engine/world.h"
#include "flow/oSpawner_Boss.h"
#include "hostiles/oFireBall_XL.h"
#include "objects/oEnemy.h"
#include "objects/oTween.h"
#include "support/game_world.h"
#include "support/recording_graphics.h"

// Objects, per wave, gap in a wave, interval, intro, outro, follows.
struct Timetable {
  double count, per_wave, gap, interval, intro, outro;
  bool follows = true;
};

inline const Timetable* TimetableOf(std::string_view kind, std::string_view type) {
  using Types = std::map<std::string, Timetable, std::less<>>;
  static const std::map<std::string, Types, std::less<>> tables = {
      {"cloud",
       {{"base", {10, 2, 250, 600, 0, 100}},
        {"cry1", {70, 1, 0, 255, 1000, 100}},
        {"cry2", {6, 2, 0, 600, 1000, 100}},
        {"cry3", {10, 1, 0, 255, 700, 0}},
        {"cry4", {8, 2, 250, 5400, 1600, 100}},
        {"cloud_s1", {6, 3, 0, 1, 500, 200, false}},
        {"cloud_s2", {2, 1, 0, 1, 500, 200, false}},
        {"cloud_s3", {3, 1, 0, 2000, 0, 0}}}},
      {"wind",
       {{"base", {1, 1, 0, 1000, 0, 0}},
        {"wind01", {6, 1, 0, 3000, 500, 0}},
        {"swind01", {2, 1, 0, 100, 500, 200}},
        {"swind02", {2, 1, 0, 100, 500, 200}},
        {"swind03", {2, 1, 0, 100, 500, 200}},
        {"swind04", {8, 4, 0, 2000, 500, 200}},
        {"swind05", {4, 1, 0, 2000, 500, 200}},
        {"swind06", {4, 1, 0, 2000, 500, 200}}}},
      {"fire",
       {{"base", {4, 4, 0, 100, 500, 200}},
        {"f01", {2, 2, 0, 1000, 500, 200}},
        {"f02", {2, 2, 0, 1000, 500, 200}},
        {"f03", {5, 1, 0, 3500, 500, 200}},
        {"f04", {6, 6, 0, 1000, 0, 10000}},
        {"f05", {3, 1, 0, 3200, 500, 200}},
        {"f06", {12, 2, 0, 3000, 500, 200, false}},
        {"f07", {12, 1, 0, 3000, 500, 200, false}},
        {"f08", {2, 2, 0, 1000, 500, 200, false}},
        {"f09", {6, 6, 0, 1000, 500, 200}}}},
      {"small_cloud", {{"base", {1, 1, 0, 500, 1500, 100}}}},
  };
  auto k = tables.find(kind);
  if (k == tables.end()) return nullptr;
  auto t = k->second.find(type);
  if (t == k->second.end()) t = k->second.find("base");
  return t == k->second.end() ? nullptr : &t->second;
}

// Every object a stand-in spawner would have put out.
struct SpawnLog {
  struct Row {
    std::string type;
    double t;
    double x, y;
  };
  std::vector<Row> rows;
  std::vector<double> TimesOf(std::string_view type) const {
    std::vector<double> out;
    for (const Row& r : rows) {
      if (r.type == type) out.push_back(r.t);
    }
    return out;
  }
};

// A boss spawner that logs each spawn instead of making anything.
class oTestSpawner : public oSpawner_Boss {
  ENG_OBJECT(oTestSpawner, oSpawner_Boss)
 public:
  std::string kind;
};

class oTestBoss : public oEnemy {
  ENG_OBJECT(oTestBoss, oEnemy)
 public:
  oSpawner* CreateSpawner(double t, std::string_view type) override {
    return Make(t, type.empty() ? std::string_view("base") : type);
  }
  void SetEnemyObjState(int state) override { look = state; }

  std::string kind = "cloud";
  int look = -1;

 private:
  oSpawner* Make(double t, std::string_view type) {
    const Timetable* tt = TimetableOf(kind, type);
    if (!tt) return nullptr;
    auto* s = static_cast<oTestSpawner*>(world().Create(oTestSpawner::StaticType(), x, y, depth));
    s->kind = std::string(type);
    s->init_timestamp = t;
    s->_num_to_spawn = tt->count;
    s->_num_per_wave = tt->per_wave;
    s->_obs_interval = tt->gap;
    s->_interval = tt->interval;
    s->_intro_time = tt->intro;
    s->_outro_time = tt->outro;
    s->snap_to_owner = tt->follows;
    s->SpawnObstacle = [](oSpawner& sp, double when) -> eng::Instance* {
      sp.world().Get<SpawnLog>().rows.push_back(
          {static_cast<oTestSpawner&>(sp).kind, when, sp.x, sp.y});
      return nullptr;
    };
    return s;
  }
};

struct BossWorld {
  BossWorld() {
    g.world.set_graphics(std::make_unique<RecordingGraphics>());
    eng::RoomDef room;
    room.number = 1;
    room.name = "Field";
    room.width = 900;
    room.height = 520;
    room.layers = {{"Instances", 0}};
    std::vector<eng::RoomDef> rooms;
    rooms.push_back(std::move(room));
    g.world.SetRooms(std::move(rooms));
    g.world.StartRoom(1);
  }

  // A boss of `kind` at (x, y) from now with one entry.
  oTestBoss* Boss(std::string kind, double x, double y, const eng::TypeInfo& member,
                  double count = PATTERN_ONCE) {
    auto* e = static_cast<oTestBoss*>(
        g.world.CreateOnLayer(oTestBoss::StaticType(), x, y, "Instances"));
    e->kind = std::move(kind);
    e->AddEnemyPattern(&member, count);
    return e;
  }
  // A minion of `boss` with its three entries, set up by `fields`.
  oFireBall_XL_Follows* Minion(oEnemy& boss, const std::function<void(oFireBall_XL_Follows&)>& fields,
                               const eng::TypeInfo& orbit, double count) {
    auto* m = static_cast<oFireBall_XL_Follows*>(
        g.world.CreateOnLayer(oFireBall_XL_Follows::StaticType(), boss.x, boss.y, "Instances"));
    m->_follow_id = boss.id();
    fields(*m);
    m->AddEnemyPattern(&oBossMove_F_Follow_init::StaticType(), PATTERN_ONCE);
    m->AddEnemyPattern(&orbit, count);
    m->AddEnemyPattern(&oBossMove_F_Follow_Tween_out::StaticType(), PATTERN_ONCE);
    return m;
  }
  void Path(std::string name, std::vector<boss::Pt> pts) {
    g.world.Get<boss::PathOverrides>().Set(std::move(name), std::move(pts));
  }
  // One frame of 20 ms.
  void Frame() { g.world.RunFrame(0.02); }
  void RunUntil(double until) { g.RunUntil(until, 20); }
  // The action's tweens that carry `mover`, in creation order.
  std::vector<oTween*> Movers(const oEnemy& e, const eng::TypeInfo& mover) {
    std::vector<oTween*> out;
    for (eng::InstanceId id : e._action_tweens) {
      auto* tw = g.world.Find<oTween>(id);
      if (tw && !tw->Is<oTween_State>() && tw->HasPattern(mover)) out.push_back(tw);
    }
    return out;
  }
  std::vector<oSpawner_Boss*> Spawners(const oEnemy& e) {
    std::vector<oSpawner_Boss*> out;
    for (eng::InstanceId id : e._bullet_spawners) {
      if (auto* s = g.world.Find<oSpawner_Boss>(id)) out.push_back(s);
    }
    return out;
  }
  const SpawnLog& Spawned() { return g.world.Get<SpawnLog>(); }

  GameWorld g;
};

struct BossField : ::testing::Test, BossWorld {};

// The homing move's time from a to b (0 under 2 px).
inline double HomingTime(boss::Pt a, boss::Pt b) {
  const double d = std::hypot(b.x - a.x, b.y - a.y);
  return d < 2 ? 0 : 800 + 500 * std::floor(d / 30);
}
