// A whole team game on the simulated network: a host and three clients that
// ask to join in one frame, form their team and start from the host's lobby, each
// steered by a bot that holds the arrow keys toward what its own avatar
// should take next (the boss key, a hammer, a drifting teammate, a clock or
// a coin). Two games without a boss key come before it on the host, so the
// first special pickup (wave 4) is a boss key. The host's timer gets more
// time whenever it runs low until the asked span of game time has passed;
// then it runs out and every device reaches its game over.
//
// While it plays, the harness watches every device after each frame: what
// each shows of enemies and bullets (against the host's at the same game
// time), the boss end effects, the players' knock-outs, and on the host the
// coins and clocks that left the field taken.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/keys.h"
#include "hostiles/oBoss_VFX.h"
#include "hostiles/oEnemyEye.h"
#include "hostiles/oHammer.h"
#include "hostiles/oObstacle.h"
#include "net/knet_codecs.h"
#include "objects/oClock.h"
#include "objects/oCoin.h"
#include "objects/oCollectible.h"
#include "objects/oEnemy.h"
#include "objects/oPlayer.h"
#include "objects/oPlayerNetworked.h"
#include "objects/oPlayerSpawnPoint.h"
#include "services/progress_record.h"
#include "support/lobby_net.h"

struct TeamGame {
  // One thing shown: its type, start time and (for bullets) sprite; things
  // alike keep their creation order.
  using Thing = std::tuple<const eng::TypeInfo*, double, int>;
  struct Shown {
    double game_time = 0;
    std::map<Thing, std::vector<std::pair<double, double>>> at;
  };
  struct Watch {
    double coins_before = 0;
    std::deque<Shown> shown;
    // Per player index: the knock-outs seen on this device.
    std::map<int, int> knockouts;
    // The avatar or puppets standing for a player, since when.
    std::map<eng::InstanceId, std::pair<int, double>> standing;
    std::set<eng::InstanceId> told_back;
    std::set<eng::InstanceId> last_ids;  // things shown in the last frame
    std::vector<std::pair<std::string, std::pair<double, double>>> boss_ends;
    std::set<eng::InstanceId> boss_ends_seen;
  };
  // Something a device showed apart from the host.
  struct Mismatch {
    int device = 0;
    double game_time = 0;
    std::string what;
  };

  explicit TeamGame(const eng::SimLink& link, std::uint64_t seed = 1) : n(4, seed) {
    n.net.SetDefaultLink(link);
    watch.resize(n.devices.size());
    // Nothing here looks at what is drawn: a graphics that keeps no record.
    for (auto& d : n.devices) {
      d->world().set_graphics(nullptr);
      d->play->gfx = nullptr;
    }
    FormTeamTogether();
    n.host().gc().games_no_boss = 2;
    for (std::size_t i = 0; i < n.devices.size(); ++i) {
      n.On(*n.devices[i], [&] { watch[i].coins_before = progress_number("coins"); });
    }
  }

  // The three joiners ask in one frame while the host stands in its lobby;
  // its player accepts each join window as it shows.
  void FormTeamTogether() {
    const std::string host = n.host().address;
    for (std::size_t i = 1; i < n.devices.size(); ++i) {
      n.On(*n.devices[i], [&] { n.devices[i]->gc().JoinServer(host); });
    }
    for (int k = 0; k < 600 && n.host().gc().team_sockets.size() < n.devices.size(); ++k) {
      n.Run(LobbyNet::kFrame * 1000);
      UI_Ctrl& ui = n.host().ui();
      n.On(n.host(), [&] {
        if (ui._join_shown && ui.OverlayIsActive("May_I_Join_U")) ui.AnswerJoinRequest(true);
      });
    }
    n.Run(400);
  }

  oScoreboard* scoreboard(std::size_t i) { return n.devices[i]->world().Last<oScoreboard>(); }

  // From the host's start action until every device's game is over, with
  // `span` ms of game time after the gate hit before the timer may run out.
  void Play(double span, double give_up_ms) {
    n.On(n.host(), [&] { n.host().gc().StartGameAction(); });
    const double end = n.net.now_ms() + give_up_ms;
    while (n.net.now_ms() < end) {
      for (std::size_t i = 0; i < n.devices.size(); ++i) Steer(i);
      if (oScoreboard* sb = scoreboard(0); sb && sb->IsWaveStarted()) {
        n.On(n.host(), [&] {
          if (sb->GetGameTime() - sb->_game_start < span && sb->GetTimeRemaining() < 5) {
            added_seconds += 10;
            sb->AddTime(10, sb->_clock_timestamp);
          }
        });
      }
      n.Run(1000 * LobbyNet::kFrame);
      Observe();
      bool over = true;
      for (auto& d : n.devices) over = over && d->gc().IsGameOver();
      if (over) break;
    }
    n.Run(1500);  // the last states reach every device
    Observe();
  }

  // --- The bots.

  void Steer(std::size_t i) {
    LobbyNet::Device& d = *n.devices[i];
    eng::World& w = d.world();
    eng::ScriptedInput& in = *d.play->input;
    for (int k : {eng::kKeyLeft, eng::kKeyRight, eng::kKeyUp, eng::kKeyDown}) in.KeyUp(k);
    const oPlayer* me = w.First<oPlayer>();
    if (!me) return;
    double best = std::numeric_limits<double>::max(), tx = me->x, ty = me->y;
    auto consider = [&](double px, double py, double bias) {
      if (px < 0 || px > 900 || py < 0 || py > 520) return;
      const double dist = std::hypot(px - me->x, py - me->y) - bias;
      if (dist < best) best = dist, tx = px, ty = py;
    };
    auto every = [&](const eng::TypeInfo& type, double bias) {
      w.ForEach(type, [&](eng::Instance* o) { consider(o->x, o->y, bias); });
    };
    every(oCollectible_BossKey::StaticType(), 2000);
    every(oHammer::StaticType(), 200);
    w.ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
      if (p->player_index != me->player_index && p->IsRespawning() && p->IsDrifting()) {
        consider(p->x, p->y, 300);
      }
    });
    every(oCollectible_WaveClear::StaticType(), 0);
    every(oClock::StaticType(), 0);
    every(oCoin::StaticType(), 0);
    if (tx > me->x + 6) in.KeyDown(eng::kKeyRight);
    if (tx < me->x - 6) in.KeyDown(eng::kKeyLeft);
    if (ty > me->y + 6) in.KeyDown(eng::kKeyDown);
    if (ty < me->y - 6) in.KeyDown(eng::kKeyUp);
  }

  // --- Watching.

  void Observe() {
    for (std::size_t i = 0; i < n.devices.size(); ++i) {
      n.On(*n.devices[i], [&] { ObserveDevice(i); });
    }
    if (scoreboard(0)) ObserveHostPickups();
    CompareShown();
  }

  void ObserveDevice(std::size_t i) {
    eng::World& w = n.devices[i]->world();
    Watch& m = watch[i];
    oScoreboard* sb = w.Last<oScoreboard>();
    if (!sb || !sb->IsGameStarted()) return;
    // Knock-outs: every one takes the player's avatar, and with it its
    // puppet on every other device. A player back on the field is back on
    // every device: its spawn point there counts down no more.
    const double now = sb->GetGameTime();
    std::set<eng::InstanceId> standing;
    auto stand = [&](eng::Instance* who, int index) {
      standing.insert(who->id());
      auto [it, fresh] = m.standing.emplace(who->id(), std::make_pair(index, now));
      if (now - it->second.second < kBackMs) return;
      const oPlayerSpawnPoint* p = find_spawn_point(index);
      if (p && p->IsRespawning() && m.told_back.insert(who->id()).second) {
        Note(i, now, "player " + std::to_string(index) + " is back but its point still " +
                         (p->IsDrifting() ? "drifts" : "counts down"));
      }
    };
    w.ForEach<oPlayer>([&](oPlayer* a) { stand(a, a->player_index); });
    w.ForEach<oPlayerNetworked>([&](oPlayerNetworked* a) {
      if (a->player_index != KVL_NONE) stand(a, a->player_index);
    });
    for (auto it = m.standing.begin(); it != m.standing.end();) {
      if (standing.count(it->first)) {
        ++it;
        continue;
      }
      ++m.knockouts[it->second.first];
      it = m.standing.erase(it);
    }
    for (const eng::TypeInfo* family :
         {&oCloud_XL_VFX_1::StaticType(), &oCloud_XL_VFX_2::StaticType()}) {
      w.ForEach(*family, [&](eng::Instance* e) {
        if (m.boss_ends_seen.insert(e->id()).second) {
          m.boss_ends.push_back({e->type().name, {e->x, e->y}});
        }
      });
    }
    // What a frame made it has not drawn yet: a thing is shown from the
    // frame after the one that made it. Eyes are parts of a body's look,
    // made in the frame its warning ends.
    Shown s;
    s.game_time = now;
    std::set<eng::InstanceId> bodies, ids;
    auto drawn = [&](const eng::Instance* o) {
      ids.insert(o->id());
      return m.last_ids.count(o->id()) > 0;
    };
    w.ForEach<oEnemy>([&](oEnemy* e) {
      if (const oObject* b = e->Body()) bodies.insert(b->id());
      if (drawn(e)) s.at[{&e->type(), e->GetInitTimestamp(), 0}].emplace_back(e->x, e->y);
    });
    w.ForEach<oObstacle>([&](oObstacle* o) {
      if (bodies.count(o->id()) || o->type().IsA(oEnemyEye::StaticType()) || !drawn(o)) return;
      // Bullets made alike at one time tell apart by their look.
      const int look = o->_obj_id > 0 ? 0 : o->sprite_index;
      s.at[{&o->type(), o->GetInitTimestamp(), look}].emplace_back(o->x, o->y);
    });
    m.last_ids = std::move(ids);
    m.shown.push_back(std::move(s));
    while (m.shown.size() > 4) m.shown.pop_front();
  }

  // Coins and clocks on the host: each that left the field before its end
  // was taken (or, for a coin, carried off) and must be credited once.
  struct Pickup {
    double init = 0, last_seen = 0;
    bool inside = true;
  };
  void ObserveHostPickups() {
    eng::World& w = n.host().world();
    oScoreboard* sb = scoreboard(0);
    const double now = n.On(n.host(), [&] { return sb->GetGameTime(); });
    const bool wave_changed = sb->_wave_index != host_wave_was;
    host_wave_was = sb->_wave_index;
    std::set<eng::InstanceId> coins_now, clocks_now;
    w.ForEach<oCoin>([&](oCoin* c) {
      coins_now.insert(c->id());
      coins[c->id()] = {c->init_timestamp, now, true};
    });
    w.ForEach<oClock>([&](oClock* c) {
      clocks_now.insert(c->id());
      // Well inside the edge where an untouched clock goes.
      clocks[c->id()] = {c->init_timestamp, now, point_in_screen_rect(c->x, c->y, 80, 80)};
    });
    for (auto it = coins.begin(); it != coins.end();) {
      if (coins_now.count(it->first)) {
        ++it;
        continue;
      }
      const double end = it->second.init + 4000;
      if (now < end) {
        ++coins_taken;
      } else if (it->second.last_seen < end) {
        ++coins_unsure;  // taken or expired in the frame of its end
      }
      it = coins.erase(it);
    }
    for (auto it = clocks.begin(); it != clocks.end();) {
      if (clocks_now.count(it->first)) {
        ++it;
        continue;
      }
      // A wave cleared with a pickup takes its clock away uncredited.
      if (it->second.inside) (wave_changed ? clocks_unsure : clocks_taken) += 1;
      it = clocks.erase(it);
    }
  }

  // Every client's enemies and bullets against the host's at the same game
  // time. Where the host has a frame at the client's time, the two must
  // meet; between two host frames the client's thing must lie on the host's
  // way from the one to the other (a course that jumps at a time of its own
  // jumps within that step on both devices).
  void CompareShown() {
    const std::deque<Shown>& host = watch[0].shown;
    if (host.size() < 2) return;
    for (std::size_t c = 1; c < watch.size(); ++c) {
      std::deque<Shown>& mine = watch[c].shown;
      while (!mine.empty()) {
        const Shown& s = mine.front();
        if (s.game_time > host.back().game_time) break;  // the host gets there next frame
        std::size_t k = 0;
        while (k + 1 < host.size() && host[k + 1].game_time < s.game_time) ++k;
        if (host[k].game_time <= s.game_time && k + 1 < host.size()) {
          const bool at_next = host[k + 1].game_time == s.game_time;
          CompareOne(c, s, at_next ? host[k + 1] : host[k], host[k + 1]);
        }
        mine.pop_front();
      }
    }
  }

  void CompareOne(std::size_t c, const Shown& s, const Shown& h0, const Shown& h1) {
    const bool exact = h0.game_time == s.game_time;
    auto& missing = absent[c];
    std::set<Thing> things;
    for (const auto* m : {&s.at, &h0.at, &h1.at}) {
      for (const auto& [thing, v] : *m) things.insert(thing);
    }
    auto count = [](const Shown& sh, const Thing& t) {
      const auto it = sh.at.find(t);
      return it == sh.at.end() ? std::size_t{0} : it->second.size();
    };
    for (const Thing& thing : things) {
      const std::size_t na = count(h0, thing), nb = count(h1, thing), nm = count(s, thing);
      // Entities reach a client a little after they are made and go a
      // little after the host's go; what a device makes itself comes at the
      // same game time. Only a difference that lasts counts.
      if (nm != na && (exact || nm != nb)) {
        auto [it, fresh] = missing.emplace(thing, s.game_time);
        if (!fresh && s.game_time - it->second > kAbsenceMs) {
          Note(c, s.game_time,
               Name(thing) + ": " + std::to_string(nm) + " shown, the host " +
                   std::to_string(na));
          it->second = std::numeric_limits<double>::infinity();  // told once
        }
        continue;
      }
      missing.erase(thing);
      if (na != nm || na == 0 || (!exact && nb != na)) continue;
      const auto& a = h0.at.at(thing);
      const auto& mine = s.at.at(thing);
      for (std::size_t i = 0; i < nm; ++i) {
        // Far off the field a place travels as the nearest border of what
        // the wire holds: nobody sees there, and only that border counts.
        const auto [x0, y0] = Wire(a[i]);
        auto [x1, y1] = Wire(exact ? a[i] : h1.at.at(thing)[i]);
        if (std::hypot(x1 - x0, y1 - y0) > kJumpPx) continue;  // a wrap or a snap
        // The nearest point of the host's step.
        const auto [cx, cy] = Wire(mine[i]);
        const double lx = x1 - x0, ly = y1 - y0, len = lx * lx + ly * ly;
        const double u = len > 0 ? std::clamp(((cx - x0) * lx + (cy - y0) * ly) / len, 0.0, 1.0) : 0;
        const double hx = x0 + lx * u, hy = y0 + ly * u;
        const double d = std::max(std::abs(cx - hx), std::abs(cy - hy));
        ++compared_positions;
        if (d > max_gap_px) {
          max_gap_px = d;
          worst = Name(thing) + " at " + eng::NumberToString(s.game_time);
        }
        if (d > 1 && told.insert({c, thing, i}).second) {
          Note(c, s.game_time,
               Name(thing) + " #" + std::to_string(i) + " at (" + eng::NumberToString(cx) + ", " +
                   eng::NumberToString(cy) + "), the host (" + eng::NumberToString(hx) + ", " +
                   eng::NumberToString(hy) + ")");
        }
      }
    }
  }

  static std::pair<double, double> Wire(std::pair<double, double> p) {
    return {to_signed_x(to_unsigned_x(p.first)), to_signed_y(to_unsigned_y(p.second))};
  }

  static std::string Name(const Thing& t) {
    return std::get<0>(t)->name + " from " + eng::NumberToString(std::get<1>(t));
  }

  void Note(std::size_t c, double t, std::string what) {
    if (mismatches.size() < 40) mismatches.push_back({static_cast<int>(c), t, std::move(what)});
    ++mismatch_count;
  }

  static constexpr double kAbsenceMs = 600;
  static constexpr double kJumpPx = 40;
  static constexpr double kBackMs = 1500;

  LobbyNet n;
  std::vector<Watch> watch;
  double added_seconds = 0;
  double host_wave_was = 0;
  std::map<eng::InstanceId, Pickup> coins, clocks;
  int coins_taken = 0, coins_unsure = 0, clocks_taken = 0, clocks_unsure = 0;
  std::map<std::size_t, std::map<Thing, double>> absent;
  std::set<std::tuple<std::size_t, Thing, std::size_t>> told;
  std::vector<Mismatch> mismatches;
  int mismatch_count = 0;
  long compared_positions = 0;
  double max_gap_px = 0;
  std::string worst;
};
