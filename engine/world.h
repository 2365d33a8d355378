// One device: every piece of mutable state of a running game lives in its
// World. Free functions reach the world that is running through World::Current().
//
// Frame (RunFrame), top to bottom:
//   1. the clock moves by the frame's duration; backends begin the frame
//      (input is read, sockets are polled and post what arrived);
//   2. asynchronous results are delivered, one at a time, to every instance;
//   3. instances created since the last frame join the phases;
//   4. early update, alarms, update, late update, the particle systems'
//      advance, pre-draw, draw (deepest first: room backgrounds, particle
//      systems and instances by depth), post-draw, interface draw;
//   5. a requested room change happens; backends end the frame; storage of
//      destroyed instances is reclaimed.
// Within a phase, instances run in creation order. An instance created during
// the phases of a frame runs its creation at once but joins the phases at the
// next frame's early update; one created between frames (by an asynchronous
// result or a room start) joins the frame that follows.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/sequence.h"
#include "engine/sockets.h"

namespace eng {

struct LayerDef {
  std::string name;
  double depth = 0;
  // A background layer fills the view with its blend colour at its depth.
  bool background = false;
  Color background_blend = kWhite;
  double background_alpha = 1;
};

struct RoomDef {
  int number = 0;
  std::string name;
  // The game gives every room its size.
  double width = 0;
  double height = 0;
  std::vector<LayerDef> layers;
  // Places the room's instances and runs its creation code.
  std::function<void(World&)> build;
};

struct Layer {
  std::string name;
  double depth = 0;
  bool visible = true;
  // Instances on an inactive layer skip every phase (they still exist).
  bool active = true;
  bool background = false;
  Color background_blend = kWhite;  // the game may change it
  double background_alpha = 1;
  // Run around the layer's own drawing (its instances and sequences), so a
  // game can send that drawing elsewhere; unset, nothing runs.
  std::function<void()> draw_begin;
  std::function<void()> draw_end;
};

struct WorldOptions {
  std::uint64_t seed = 1;
  std::unique_ptr<Clock> clock;  // a ManualClock when none is given
  std::filesystem::path data_dir;
  std::string name;  // prefix of log lines, e.g. "[host] "
  // The system the device is; the one built for when not given. Fixed for
  // the world's life, so every manager chosen by it agrees.
  std::optional<OsType> os_type;
  // The ad client's report that the app runs on an automated test device.
  bool in_test_lab = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world running now (set while it runs a frame, or by a Scope).
  static World& Current();
  static World* CurrentOrNull();
  class Scope {
   public:
    explicit Scope(World& w);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  // --- Instances.
  // Creates at a depth; the creation event runs before this returns.
  Instance* Create(const TypeInfo& type, double x, double y, double depth = 0);
  // Creates on a named layer of the room (depth 0 when the layer is missing).
  Instance* CreateOnLayer(const TypeInfo& type, double x, double y, std::string_view layer);
  template <class T>
  T* Create(double x = 0, double y = 0, double depth = 0) {
    return static_cast<T*>(Create(T::StaticType(), x, y, depth));
  }
  template <class T>
  T* CreateOnLayer(double x, double y, std::string_view layer) {
    return static_cast<T*>(CreateOnLayer(T::StaticType(), x, y, layer));
  }

  Instance* Find(InstanceId id) const;
  template <class T>
  T* Find(InstanceId id) const {
    Instance* i = Find(id);
    return i && i->Is<T>() ? static_cast<T*>(i) : nullptr;
  }
  bool Exists(InstanceId id) const { return Find(id) != nullptr; }

  // Runs the destroy handler (unless asked not to), then the clean-up handler,
  // at once; the instance is gone from every later lookup and iteration.
  void Destroy(InstanceId id, bool run_destroy_event = true);
  void Destroy(Instance* inst, bool run_destroy_event = true);

  // Every live instance of the type or a descendant, in creation order. The
  // list is taken when the walk starts; instances destroyed during it are skipped.
  template <class F>
  void ForEach(const TypeInfo& type, F&& fn) {
    const std::size_t k = static_cast<std::size_t>(type.index);
    if (k >= by_type_.size()) return;
    const std::size_t n = by_type_[k].members.size();
    // By index: the lists may grow while fn runs.
    for (std::size_t i = 0; i < n; ++i) {
      Instance* inst = by_type_[k].members[i];
      if (inst->alive_) fn(inst);
    }
  }
  template <class T, class F>
  void ForEach(F&& fn) {
    ForEach(T::StaticType(), [&](Instance* i) { fn(static_cast<T*>(i)); });
  }
  std::vector<Instance*> All(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (Instance* i : All(T::StaticType())) out.push_back(static_cast<T*>(i));
    return out;
  }
  int Count(const TypeInfo& type) const;
  Instance* First(const TypeInfo& type) const;  // earliest created, or null
  Instance* Last(const TypeInfo& type) const;   // latest created, or null
  template <class T>
  T* First() const {
    return static_cast<T*>(First(T::StaticType()));
  }
  template <class T>
  T* Last() const {
    return static_cast<T*>(Last(T::StaticType()));
  }

  // Names that room creation code gives the instances it places, so that
  // code elsewhere finds them. A name reads the instance while it lives and
  // none (kNoInstance) once it is gone or was never given; naming again
  // moves the name, and naming kNoInstance forgets it. Room changes keep
  // names: a lasting instance keeps its own.
  void NameInstance(std::string name, InstanceId id);
  InstanceId Named(std::string_view name) const;
  template <class T>
  T* FindNamed(std::string_view name) const {
    return Find<T>(Named(name));
  }

  // The instance whose handler runs now (the scripts' "self"); null between events.
  Instance* self() const { return self_; }

  // Runs fn with `inst` as the current instance.
  template <class F>
  void RunAs(Instance* inst, F&& fn) {
    Instance* prev = self_;
    self_ = inst;
    fn();
    self_ = prev;
  }
  void RunUserEvent(Instance* inst, int number);
  // The game closes: every instance's game-end event, once per run.
  void EndGame();

  // --- Frames.
  void RunFrame(double frame_seconds = 1.0 / 60.0);
  std::uint64_t frame() const { return frame_; }
  // Duration of the frame being run, in microseconds.
  double delta_time_us() const { return delta_time_us_; }
  // Frames per second the game runs at.
  double game_speed() const { return 60; }

  // --- Asynchronous results, delivered at the start of the next frame.
  void PostAsync(AsyncKind kind, Value data);

  // --- Rooms.
  void SetRooms(std::vector<RoomDef> rooms);
  // Enters a room at once (the first room of a run, or tests).
  void StartRoom(int number);
  // Changes room at the end of this frame.
  void RoomGoto(int number);
  int room() const { return room_; }
  const RoomDef* room_def() const;
  const RoomDef* FindRoom(int number) const;
  const RoomDef* FindRoom(std::string_view name) const;
  int pending_room() const { return pending_room_; }
  // The current room's size; 0 before the first room.
  double room_width() const;
  double room_height() const;
  Layer* FindLayer(std::string_view name);
  // Index of the first layer of that name in layers(), or -1.
  int LayerIndex(std::string_view name) const;
  std::vector<Layer>& layers() { return layers_; }

  // --- Services of the device.
  OsType os_type() const { return os_type_; }
  bool in_test_lab() const { return in_test_lab_; }
  Clock& clock() { return *clock_; }
  const Clock& clock() const { return *clock_; }
  Random& random() { return random_; }
  Random& cosmetic_random() { return cosmetic_random_; }
  // The device's particle systems; they draw from the cosmetic stream and
  // outlive rooms.
  Particles& particles() { return particles_; }
  // Keyframed animations on the room's layers; emptied at each room change.
  Sequences& sequences() { return sequences_; }
  Log& log() { return log_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }

  Graphics& graphics() { return *graphics_; }
  Audio& audio() { return *audio_; }
  Input& input() { return *input_; }
  Sockets& sockets() { return *sockets_; }
  Platform& platform() { return *platform_; }
  void set_graphics(std::unique_ptr<Graphics> g);
  void set_audio(std::unique_ptr<Audio> a);
  void set_input(std::unique_ptr<Input> i);
  void set_sockets(std::unique_ptr<Sockets> s);
  void set_platform(std::unique_ptr<Platform> p);

  // Per-world state of a game module, made on first use. This is where the
  // game's globals live (one struct per module), so two worlds share nothing.
  template <class T>
  T& Get() {
    const std::size_t k = SlotIndex<T>();
    if (k < slots_.size() && slots_[k]) return *static_cast<T*>(slots_[k].get());
    // Made before it is stored: a constructor may ask for other slots.
    std::shared_ptr<void> made = std::make_shared<T>();
    return *static_cast<T*>(StoreSlot(k, std::move(made)));
  }

 private:
  // A small number for each slot type, given once per process on first use.
  static std::size_t NextSlotIndex();
  template <class T>
  static std::size_t SlotIndex() {
    static const std::size_t index = NextSlotIndex();
    return index;
  }
  void* StoreSlot(std::size_t index, std::shared_ptr<void> slot);

  Instance* Adopt(std::unique_ptr<Instance> inst, double x, double y, double depth);
  void Deliver(Instance* inst, void (Instance::*handler)());
  void RunPhase(void (Instance::*handler)());
  void RunAlarms();
  void RunDraw();
  struct Drawn {
    double depth;
    int kind;  // at equal depth: backgrounds, systems, instances, hooked layers
    Instance* inst;
    int handle;  // layer index or system
  };
  std::vector<Drawn> draw_order_;
  std::vector<Drawn> draw_scratch_;
  std::vector<char> layer_draws_own_;  // by layer index, for this frame's draw
  void ChangeRoom(int number);
  void Reclaim();

  std::vector<std::unique_ptr<Instance>> instances_;  // creation order
  // For each type (by TypeInfo::index), the instances of it and its
  // descendants in creation order; the dead stay until Reclaim.
  struct TypeList {
    std::vector<Instance*> members;
    int live = 0;
    bool has_dead = false;
  };
  std::vector<TypeList> by_type_;
  std::unordered_map<InstanceId, Instance*> by_id_;
  // In front of by_id_: ids come in sequence, so the recent ones never share
  // an entry. An entry is either right or holds another id.
  struct FoundId {
    InstanceId id = kNoInstance;
    Instance* inst = nullptr;
  };
  static constexpr std::size_t kFindCache = 1024;
  mutable std::array<FoundId, kFindCache> find_cache_{};
  static std::size_t FindSlot(InstanceId id) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(id) % kFindCache);
  }
  std::map<std::string, InstanceId, std::less<>> names_;
  InstanceId next_id_ = 100001;
  Instance* self_ = nullptr;
  bool in_phases_ = false;
  bool has_dead_ = false;

  std::uint64_t frame_ = 0;
  double delta_time_us_ = 1e6 / 60.0;

  struct PendingAsync {
    AsyncKind kind;
    Value data;
  };
  std::vector<PendingAsync> async_;

  std::vector<RoomDef> rooms_;
  std::vector<Layer> layers_;
  int room_ = -1;
  int pending_room_ = -1;

  OsType os_type_;
  bool in_test_lab_;
  std::unique_ptr<Clock> clock_;
  Random random_;
  Random cosmetic_random_;
  Particles particles_{cosmetic_random_};
  Sequences sequences_;
  bool game_ended_ = false;
  Log log_;
  std::filesystem::path data_dir_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Sockets> sockets_;
  std::unique_ptr<Platform> platform_;
  std::vector<std::shared_ptr<void>> slots_;  // by SlotIndex
};

}  // namespace eng
