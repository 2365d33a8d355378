// The timed object: the base of enemy bodies, obstacles, bullets, pickups,
// hammers and tweens. Its patterns compute its course from its own clock on
// the shared game time and its configuration map, so every device draws the
// same course from the same start and settings; the map is what travels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "net/knet_entity_state.h"
#include "objects/oPattern.h"
#include "objects/tween_peer.h"

// Configuration keys (values are whole numbers 0..16,777,215).
inline constexpr int CFG_LIFETIME = 0;
inline constexpr int CFG_DIRECTION = 1;
inline constexpr int CFG_SPEED = 2;
inline constexpr int CFG_WRAP_MODE = 3;
inline constexpr int CFG_SPRITE = 4;
inline constexpr int CFG_FLIP_X = 5;
inline constexpr int CFG_FLIP_Y = 6;
inline constexpr int CFG_ANGLE = 7;
inline constexpr int CFG_TARGET_ID = 8;
inline constexpr int CFG_WARN_TIME = 9;
// 10: written (20) and replicated by the warned circle, read by nobody.
inline constexpr int CFG_ACCEL_DIR = 11;
inline constexpr int CFG_ACCEL = 12;
inline constexpr int CFG_COLOR = 13;
inline constexpr int CFG_PUNCH_SCALE_MIN = 14;
inline constexpr int CFG_PUNCH_SCALE_MAX = 15;
inline constexpr int CFG_PUNCH_REST = 16;
inline constexpr int CFG_PUNCH_TIME = 17;
inline constexpr int CFG_FROM_X = 18;
inline constexpr int CFG_FROM_Y = 19;
inline constexpr int CFG_TO_X = 20;
inline constexpr int CFG_TO_Y = 21;
inline constexpr int CFG_PAUSE_BEFORE_MOVE = 22;
inline constexpr int CFG_MOVE_TIME = 23;
inline constexpr int CFG_MOVE_EASE = 24;
inline constexpr int CFG_ANIM_TIME = 25;
inline constexpr int CFG_ANIM_EASE = 26;
inline constexpr int CFG_ANIM_REVERSE = 27;
inline constexpr int CFG_ORBIT_SPEED = 28;
inline constexpr int CFG_ANGLE_FROM = 29;
inline constexpr int CFG_ANGLE_TO = 30;
inline constexpr int CFG_CLOCKWISE = 31;
inline constexpr int CFG_RADIUS = 32;
inline constexpr int CFG_CENTER_X = 33;
inline constexpr int CFG_CENTER_Y = 34;
inline constexpr int CFG_ORBIT_EASE = 35;
inline constexpr int CFG_ORBIT_TIME = 36;
inline constexpr int CFG_WOBBLE_PERIOD = 37;
inline constexpr int CFG_WOBBLE_AMPLITUDE = 38;
inline constexpr int CFG_PATH = 39;
inline constexpr int CFG_PATH_NODE = 40;
inline constexpr int CFG_PATH_PREV_NODE = 41;
inline constexpr int CFG_PATH_REVERSED = 42;
inline constexpr int CFG_PATH_ABSOLUTE = 43;
inline constexpr int CFG_PATH_EASE = 44;
inline constexpr int CFG_PATH_SKIP_OFFSET = 46;
inline constexpr int CFG_PATH_SKIP = 47;
inline constexpr int CFG_SPAWNER1_DELAY = 49;
inline constexpr int CFG_SPAWNER1_COUNT = 50;
inline constexpr int CFG_SPAWNER1_INTERVAL = 51;
inline constexpr int CFG_SPAWNER2_DELAY = 52;
inline constexpr int CFG_SPAWNER2_COUNT = 53;
inline constexpr int CFG_SPAWNER2_INTERVAL = 54;
inline constexpr int CFG_HAMMER_DELAY = 55;
inline constexpr int CFG_HAMMER_X = 56;
inline constexpr int CFG_HAMMER_Y = 57;
inline constexpr int CFG_HAMMER_OBJECT = 58;
inline constexpr int CFG_WARN_LINE_EASE = 59;
inline constexpr int CFG_ALERT_ICON = 60;
inline constexpr int CFG_KEY_MAX = 60;
inline constexpr double CFG_FOREVER = 16777215;

// Fill and border of a body, as fractions of 1 (what the shader takes).
struct ShaderColor {
  double r = 0, g = 0, b = 0;
  bool operator==(const ShaderColor&) const = default;
};
struct ColorPair {
  ShaderColor fill, border;
  bool operator==(const ColorPair&) const = default;
};

// Where a new object identifier comes from: the scoreboard sets it on the
// host and on a device without network; unset on a client. Per world:
// world.Get<ObjectIdSource>().
struct ObjectIdSource {
  std::function<double()> NewObjectId;
};

struct GameClockCache;
class oTween;

class oObject : public eng::Instance, public TweenPeer, public KnetEntity {
  ENG_OBJECT(oObject, eng::Instance)
 public:
  static const std::array<ColorPair, 31>& color_list();

  void OnCreate() override;
  void OnDestroy() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDraw() override;

  // "oObject(12": type name and instance number, for log lines.
  virtual std::string GetDebugName() const;
  // Gives `to` the clock of `from`; nothing when either is missing.
  static void CopyTimeState(const oObject* from, oObject* to);

  virtual void SetPatternConfig(int key, double value);
  double GetPatternConfig(int key, double def) const;
  // A flat array [key, value, key, value, ...].
  void BatchSetPatternConfigs(const std::vector<double>& pairs);
  void ClearConfigs() { _pattern_configs.clear(); }

  // An unknown type (null or no pattern) becomes oStatic; a second attach does nothing.
  void InitPattern(const eng::TypeInfo* pattern);
  void RemovePattern(const eng::TypeInfo* pattern);
  bool HasPattern(const eng::TypeInfo& pattern) const;
  // That pattern's state on this object; null when it is not attached.
  template <class S>
  S* GetPatternState(const eng::TypeInfo& pattern) const {
    for (const PatternSlot& s : _pattern_list) {
      if (s.type == &pattern) return static_cast<S*>(s.state.get());
    }
    return nullptr;
  }

  // Enemies give these meaning; here they exist so a pattern written for
  // enemies runs on any timed object.
  virtual double AddTween(oTween* tween) { return 0; }
  virtual void AddSpawner(eng::Instance* spawner) {}
  virtual void RemoveSpawner(eng::Instance* spawner) {}
  void OnTweenUpdated(const TweenUpdate& update) override;

  void SetInitTimestamp(double t) { init_timestamp = t; }
  double GetInitTimestamp() const { return init_timestamp; }
  // Game time minus the time spent paused; frozen while paused.
  double GetCurrTimestamp() const;
  // Elapsed ms from the start time, 0 before it.
  double Elapsed() const;
  void PauseForAction(bool pause);
  void PauseForAction(bool pause, double t);

  // The entity events the replication layer delivers.
  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;

  double _obj_id = -1;
  double init_timestamp = 0;
  bool time_skipping = false;
  double time_skipped = 0;
  double time_skip_start = 0;
  double time_skip_end = 0;
  double _act_margin_x = 120;
  double _act_margin_y = 100;
  std::map<int, double> _pattern_configs;  // ascending keys, as they travel
  struct PatternSlot {
    const eng::TypeInfo* type;
    const Pattern* pattern;
    std::unique_ptr<PatternState> state;
  };
  std::vector<PatternSlot> _pattern_list;
  int color_index = KVL_NONE;
  std::optional<ColorPair> b_color;  // none until CFG_COLOR is set
  double _img_idx = 0;
  bool _destroyed = false;
  // Tweens run their patterns' draw handlers when set (the warning line sets it).
  bool perform_pattern_draw = false;

 protected:
  // Runs one handler of every pattern, in list order, re-reading the list's
  // length at each step and stopping once the object is destroyed.
  void RunPatterns(void (Pattern::*handler)(oObject&, PatternState*) const, int kind, int number);
  // Reads the configuration and pattern lists of a state at `pos`; logs short lists.
  struct ReceivedLists {
    std::vector<std::pair<int, double>> entries;
    std::vector<double> patterns;
  };
  ReceivedLists ReadLists(const EntityState& st, std::size_t pos) const;
  void WriteLists(EntityState& st);
  void ApplyLists(const ReceivedLists& lists);

 private:
  double GameTime(double def) const;
  GameClockCache* clock_cache_ = nullptr;
  // Removed while a pass may still run them; freed at the next early update.
  std::vector<std::unique_ptr<PatternState>> retired_;
};
