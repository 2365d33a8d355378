// A field with a boss on it, and a recorder of what a boss spawner puts out:
// each spawn's time, origin relative to the boss at that moment, and what the
// object was given.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "field.h"
#include "flow/oSpawner_Boss.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"

struct BossField : Field {
  struct Spawn {
    double t = 0;
    double ox = 0, oy = 0;  // absolute
    double rx = 0, ry = 0;  // from the boss
    double n = 0, w = 0, i = 0;
    eng::InstanceId obj = KVL_NONE;
    std::map<int, double> cfg;  // what a timed object is given
    double oa = 0;              // its heading before the configuration
    // An enemy's body heading and queue as it was put out: its patterns
    // play on, and it may have flown off the field by the end of a run.
    double body_dir = NAN;
    std::vector<std::pair<const eng::TypeInfo*, double>> queue;
  };

  oEnemy* Boss(const eng::TypeInfo& kind, double x = 446, double y = 200) {
    return static_cast<oEnemy*>(g.world.Create(kind, x, y, 0));
  }

  // Adds the spawner to the boss and runs until `until`, calling `each_frame`
  // before every frame.
  std::vector<Spawn> Run(oEnemy* boss, oSpawner* s, double until,
                         const std::function<void()>& each_frame = {}) {
    spawns.clear();
    const eng::InstanceId boss_id = boss->id();
    s->OnObstacleSpawned = [this, boss_id, base = s->OnObstacleSpawned](
                               oSpawner& sp, eng::Instance* o, double t) {
      const eng::Instance* b = g.world.Find(boss_id);
      Spawn r;
      r.t = t;
      r.ox = sp.ox;
      r.oy = sp.oy;
      r.rx = sp.ox - (b ? b->x : 0);
      r.ry = sp.oy - (b ? b->y : 0);
      r.n = sp.spawned_number;
      r.w = sp.spawned_waves;
      r.i = sp.spawned_index_in_wave;
      r.obj = o->id();
      spawns.push_back(r);
      if (base) base(sp, o, t);
      if (auto* e = dynamic_cast<oEnemy*>(g.world.Find(r.obj))) {
        spawns.back().body_dir = e->GetBodyConfig(CFG_DIRECTION, NAN);
        for (const auto& en : e->enemy_pattern_list)
          spawns.back().queue.emplace_back(en->o_, en->c_);
      }
    };
    s->BeforePatternInit = [this, base = s->BeforePatternInit](oSpawner& sp, eng::Instance* o,
                                                               double t) {
      if (base) base(sp, o, t);
      if (spawns.empty()) return;
      spawns.back().cfg = sp._obj_pattern_configs;
      spawns.back().oa = sp.oa;
    };
    boss->AddSpawner(s);
    while (g.GameTime() + 20 <= until) {
      if (each_frame) each_frame();
      g.world.RunFrame(0.02);
    }
    return spawns;
  }

  // What the spawners added by Run record, in spawn order.
  std::vector<Spawn> spawns;
};
