// A field with a boss on it, and a recorder of what a boss spawner puts out:
// each spawn's time, origin relative to the boss at that moment, and what the
// object was given.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "field.h"
#include "flow/oSpawner_Boss.h"
#include "hostiles/oWarnedCircle.h"
#include "objects/oEnemy.h"

struct BossField : Field {
  struct Spawn {
    double t = 0;
    double ox = 0, oy = 0;  // absolute
    double rx = 0, ry = 0;  // from the boss
    double n = 0, w = 0, i = 0;
    eng::InstanceId obj = KVL_NONE;
    std::map<int, double> cfg;  // what a timed object is given
    double oa = 0;              // its heading before the configuration
    // An enemy as its spawner left it (its own patterns may take it away).
    bool enemy = false;
    double body_dir = 0, warn = 0, bound_hammers = 0, max_health = 0, body_depth = 0;
    bool effect = false, shake = false;
    int sfx = -1;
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
      if (base) base(sp, o, t);
      if (auto* e = dynamic_cast<oEnemy*>(g.world.Find(r.obj))) {
        r.enemy = true;
        r.body_dir = e->GetBodyConfig(CFG_DIRECTION, std::nan(""));
        r.warn = e->GetBodyConfig(CFG_WARN_TIME, -1);
        r.bound_hammers = e->_bound_hammers;
        r.max_health = e->_max_health;
        for (const auto& entry : e->enemy_pattern_list) r.queue.emplace_back(entry->o_, entry->c_);
        if (auto* body = dynamic_cast<oWarnedCircle*>(e->Body())) {
          r.body_depth = body->depth;
          r.effect = body->vfx_object_idx != nullptr;
          r.shake = body->_active_screen_shake;
          r.sfx = body->_active_sfx.value_or(-1);
        }
      }
      spawns.push_back(r);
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
