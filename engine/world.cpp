/*
 * Runs a game world: it owns the instances, finds them by id, name or type, and drives them
 * through frames and rooms. RunFrame passes control through input, async results, updates, alarms
 * and drawing, then applies a pending room change and frees the dead. Destroy only marks an
 * instance and removes it from lookups; the object stays in memory until Reclaim, so loops and
 * pointers held during a frame stay valid. Handlers run inside a Scope, which makes their world
 * the current one on the thread.
 */
#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

namespace {
// One per thread, so worlds running on different threads do not disturb each other's current
// world.
thread_local World* g_current = nullptr;

// A merge sort that keeps equal items in order (as std::stable_sort does)
// but borrows its buffer from the caller, so it allocates nothing once the
// buffer is big enough. Short runs go by insertion; runs already in order
// are merged by a copy.
template <class T, class Less>
void StableSort(std::vector<T>& v, std::vector<T>& scratch, Less less) {
  const std::size_t n = v.size();
  constexpr std::size_t kRun = 16;
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const std::size_t hi = std::min(n, lo + kRun);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      const T x = v[i];
      std::size_t j = i;
      // Moves past strictly greater items only, so equal ones keep their order.
      for (; j > lo && less(x, v[j - 1]); --j) v[j] = v[j - 1];
      v[j] = x;
    }
  }
  if (n <= kRun) return;
  scratch.resize(n);
  T* src = v.data();
  T* dst = scratch.data();
  // Run length doubles each pass: 40 items start as runs of 16, 16 and 8, become 32 and 8, then
  // 40.
  for (std::size_t w = kRun; w < n; w *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * w) {
      const std::size_t mid = std::min(n, lo + w), hi = std::min(n, lo + 2 * w);
      // Either there is no right half, or its first item is not less than the left half's last, so
      // the two are already in order.
      if (mid == hi || !less(src[mid], src[mid - 1])) {
        std::copy(src + lo, src + hi, dst + lo);
        continue;
      }
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) dst[k++] = less(src[j], src[i]) ? src[j++] : src[i++];
      k = std::copy(src + i, src + mid, dst + k) - dst;
      std::copy(src + j, src + hi, dst + k);
    }
    std::swap(src, dst);
  }
  // Each pass swaps the two buffers, so an odd number of passes leaves the result in scratch: 20
  // items take one pass and need this copy, 40 take two and do not.
  if (src != v.data()) std::copy(src, src + n, v.data());
}

// An instance with no layer, or with a layer name the room lacks, counts as active.
bool World_LayerActive(World& w, const Instance* inst) {
  // Rooms have few layers and seldom an inactive one: look at their flags
  // before at the instance.
  const std::vector<Layer>& layers = w.layers();
  if (std::all_of(layers.begin(), layers.end(), [](const Layer& l) { return l.active; }))
    return true;
  if (inst->layer.empty()) return true;
  Layer* l = w.FindLayer(inst->layer);
  return !l || l->active;
}
}  // namespace

const TypeInfo& Instance::StaticType() {
  // The root of the type tree; with no factory, Create refuses it.
  static const TypeInfo& info = TypeRegistry::Register("Instance", nullptr, nullptr);
  return info;
}

std::string Instance::DebugName() const {
  return type().name + "#" + std::to_string(id_);
}

World::World(WorldOptions options)
    : os_type_(options.os_type.value_or(BuildOsType())),
      in_test_lab_(options.in_test_lab),
      random_(options.seed),
      cosmetic_random_(options.seed ^ 0x5eedc0de5eedc0deULL),
      data_dir_(std::move(options.data_dir)),
      graphics_(std::make_unique<Graphics>()),
      audio_(std::make_unique<Audio>()),
      input_(std::make_unique<Input>()),
      sockets_(std::make_unique<Sockets>()),
      platform_(std::make_unique<Platform>(&log_)) {
  // The options are consumed piecemeal: the initialisers above move data_dir out, and the clock
  // and name go here, so nothing may read those members afterwards.
  clock_ = options.clock ? std::move(options.clock) : std::make_unique<ManualClock>();
  log_.set_prefix(std::move(options.name));
}

World::~World() {
  // Instances may reach the world from their destructors.
  Scope scope(*this);
  // Emptied first: a Destroy call from an instance's destructor then finds no type lists and skips
  // them.
  by_type_.clear();
  instances_.clear();
  by_id_.clear();
  find_cache_.fill({});
  // One at a time and out of the table first, so a destructor that reaches
  // the world never sees a slot half gone.
  for (std::size_t i = slots_.size(); i-- > 0;) {
    std::shared_ptr<void> slot = std::move(slots_[i]);
    slot.reset();
  }
  slots_.clear();
}

std::size_t World::NextSlotIndex() {
  // Names slot types, not state: every world numbers them the same way.
  static std::atomic<std::size_t> next{0};
  return next++;
}

// The table grows on demand and keeps ownership; the returned pointer lasts until the slot is
// replaced or the world closes.
void* World::StoreSlot(std::size_t index, std::shared_ptr<void> slot) {
  if (index >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = std::move(slot);
  return slots_[index].get();
}

World& World::Current() {
  assert(g_current && "no world is running");
  return *g_current;
}

World* World::CurrentOrNull() {
  return g_current;
}

// Scopes nest: each remembers the world it displaced and puts it back, so one world may call into
// another. They have to end in reverse order of creation.
World::Scope::Scope(World& w) : previous_(g_current) {
  g_current = &w;
}
World::Scope::~Scope() {
  g_current = previous_;
}

// --- Instances.

Instance* World::Adopt(std::unique_ptr<Instance> owned, double x, double y, double depth) {
  // Taken before the unique_ptr is moved into instances_; the object itself stays put when that
  // vector grows, so this pointer remains good.
  Instance* inst = owned.get();
  inst->world_ = this;
  inst->id_ = next_id_++;
  // A class that does not declare itself takes its ancestor's description:
  // call all of its handlers, as its own overrides are unknown.
  const TypeInfo& type = inst->type();
  inst->handlers_ = type.cpp_type && *type.cpp_type == typeid(*inst) ? type.handlers : ~0u;
  inst->x = inst->xstart = inst->xprevious = x;
  inst->y = inst->ystart = inst->yprevious = y;
  inst->depth = depth;
  // Created between frames: takes part in the coming frame.
  inst->joined_ = !in_phases_;
  instances_.push_back(std::move(owned));
  by_id_.emplace(inst->id_, inst);
  find_cache_[FindSlot(inst->id_)] = {inst->id_, inst};
  // Listed under its own type and each ancestor, so a query for a base type finds descendants
  // without walking the tree. A list's position is the type's index.
  for (const TypeInfo* t = &inst->type(); t; t = t->parent) {
    const auto k = static_cast<std::size_t>(t->index);
    if (k >= by_type_.size()) by_type_.resize(k + 1);
    by_type_[k].members.push_back(inst);
    ++by_type_[k].live;
  }
  // Everything is registered by now, so OnCreate can already look the instance up, or destroy it.
  // In that case the returned pointer is to a dead instance, freed at the next Reclaim.
  Scope scope(*this);
  RunAs(inst, [&] { inst->OnCreate(); });
  return inst;
}

Instance* World::Create(const TypeInfo& type, double x, double y, double depth) {
  if (!type.factory) {
    log_.Write("FATAL ERROR: cannot create an instance of the abstract type " + type.name);
    return nullptr;
  }
  return Adopt(type.factory(), x, y, depth);
}

Instance* World::CreateOnLayer(const TypeInfo& type, double x, double y, std::string_view layer) {
  if (!type.factory) {
    log_.Write("FATAL ERROR: cannot create an instance of the abstract type " + type.name);
    return nullptr;
  }
  Layer* l = FindLayer(layer);
  std::unique_ptr<Instance> owned = type.factory();
  // Set before Adopt so that OnCreate sees the layer. An unknown layer name is kept, with depth 0.
  owned->layer = std::string(layer);
  return Adopt(std::move(owned), x, y, l ? l->depth : 0);
}

// Tries a small cache in which ids share slots, so the stored id must match before its pointer is
// used. On a miss the map decides, and a hit there takes over the slot; absent ids are not cached.
Instance* World::Find(InstanceId id) const {
  FoundId& slot = find_cache_[FindSlot(id)];
  if (slot.id == id) return slot.inst;
  auto it = by_id_.find(id);
  if (it == by_id_.end()) return nullptr;
  slot = {id, it->second};
  return it->second;
}

void World::Destroy(InstanceId id, bool run_destroy_event) {
  Destroy(Find(id), run_destroy_event);
}

void World::Destroy(Instance* inst, bool run_destroy_event) {
  if (!inst || !inst->alive_) return;
  // Gone from every lookup before the handlers run, so a handler that looks
  // for it (or destroys it again) sees it absent.
  inst->alive_ = false;
  by_id_.erase(inst->id_);
  // Another id may hold this slot by now, and its entry must stay.
  if (FoundId& slot = find_cache_[FindSlot(inst->id_)]; slot.id == inst->id_) slot = {};
  has_dead_ = true;
  for (const TypeInfo* t = &inst->type(); t; t = t->parent) {
    const auto k = static_cast<std::size_t>(t->index);
    if (k >= by_type_.size()) continue;  // the world is closing
    TypeList& list = by_type_[k];
    // The count drops at once, while the entry in members waits for Reclaim; readers of members
    // therefore have to check alive_.
    --list.live;
    list.has_dead = true;
  }
  Scope scope(*this);
  RunAs(inst, [&] {
    // Without the destroy event only the clean-up runs, as when a room is left.
    if (run_destroy_event) inst->OnDestroy();
    inst->OnCleanUp();
  });
}

// Returns a copy in creation order, descendants included, so the caller may create or destroy
// while going through it. An instance destroyed meanwhile is still in the copy, but dead.
std::vector<Instance*> World::All(const TypeInfo& type) const {
  std::vector<Instance*> out;
  const auto k = static_cast<std::size_t>(type.index);
  if (k >= by_type_.size()) return out;
  out.reserve(static_cast<std::size_t>(by_type_[k].live));
  for (Instance* i : by_type_[k].members) {
    if (i->alive_) out.push_back(i);
  }
  return out;
}

int World::Count(const TypeInfo& type) const {
  const auto k = static_cast<std::size_t>(type.index);
  return k < by_type_.size() ? by_type_[k].live : 0;
}

Instance* World::First(const TypeInfo& type) const {
  const auto k = static_cast<std::size_t>(type.index);
  // The live count spares a scan of a list that holds only dead entries.
  if (k >= by_type_.size() || by_type_[k].live == 0) return nullptr;
  for (Instance* i : by_type_[k].members) {
    if (i->alive_) return i;
  }
  return nullptr;
}

Instance* World::Last(const TypeInfo& type) const {
  const auto k = static_cast<std::size_t>(type.index);
  if (k >= by_type_.size() || by_type_[k].live == 0) return nullptr;
  const std::vector<Instance*>& m = by_type_[k].members;
  // Members are in creation order, so the first live one from the back is the newest.
  for (auto it = m.rbegin(); it != m.rend(); ++it) {
    if ((*it)->alive_) return *it;
  }
  return nullptr;
}

// Giving a name a second time moves it to the new id; kNoInstance removes the name.
void World::NameInstance(std::string name, InstanceId id) {
  if (id == kNoInstance)
    names_.erase(name);
  else
    names_[std::move(name)] = id;
}

InstanceId World::Named(std::string_view name) const {
  auto it = names_.find(name);
  // A name outlives its instance in the table, so the id is checked at each lookup.
  return it != names_.end() && Exists(it->second) ? it->second : kNoInstance;
}

void World::RunUserEvent(Instance* inst, int number) {
  if (!inst || !inst->alive_) return;
  RunAs(inst, [&] { inst->OnUserEvent(number); });
}

void World::EndGame() {
  if (game_ended_) return;
  // Set before the handlers run, so a handler that ends the game again returns at once.
  game_ended_ = true;
  Scope scope(*this);
  const std::size_t n = instances_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Instance* inst = instances_[i].get();
    if (inst->alive_) RunAs(inst, [&] { inst->OnGameEnd(); });
  }
}

// --- Frames.

void World::Deliver(Instance* inst, void (Instance::*handler)()) {
  RunAs(inst, [&] { (inst->*handler)(); });
}

void World::RunPhase(void (Instance::*handler)(), std::uint32_t bit) {
  // The count is fixed up front, so instances created by the handlers wait for a later phase or
  // frame. Going by index matters too: a creation may reallocate instances_ and would invalidate
  // iterators.
  const std::size_t n = instances_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Instance* inst = instances_[i].get();
    // A handler left as it is does nothing: no need to call it.
    if (!(inst->handlers_ & bit)) continue;
    // Checked just before each call, so an instance destroyed, or a layer switched off, by an
    // earlier handler is skipped within the same phase.
    if (!inst->alive_ || !inst->joined_ || !World_LayerActive(*this, inst)) continue;
    Deliver(inst, handler);
  }
}

void World::RunAlarms() {
  const std::size_t n = instances_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Instance* inst = instances_[i].get();
    if (!inst->alive_ || !inst->joined_ || !World_LayerActive(*this, inst)) continue;
    // alive_ is tested again for each alarm, since one alarm's handler may destroy the instance.
    for (int a = 0; a < Instance::kAlarmCount && inst->alive_; ++a) {
      if (inst->alarm[a] <= 0) continue;
      // An alarm set to 3 fires on the third pass; zero and negative values are idle.
      if (--inst->alarm[a] == 0) {
        // Cleared before the handler so that it can set the same alarm again. A higher-numbered
        // alarm it sets is still counted down in this pass: alarm 0 setting alarm 1 to 1 fires it
        // right away.
        inst->alarm[a] = -1;
        RunAs(inst, [&] { inst->OnAlarm(a); });
      }
    }
  }
}

// Gathers what is to be drawn, sorts it, then draws. Kind 0 is a layer background, 1 a particle
// system, 2 an instance and 3 a whole layer; handle is a layer index for 0 and 3 and a system
// number for 1.
void World::RunDraw() {
  // Room backgrounds, particle systems and instances in one order by depth.
  // The buffers live in the world, so a frame allocates nothing once they
  // have grown to the room's size.
  std::vector<Drawn>& order = draw_order_;
  order.clear();
  for (std::size_t k = 0; k < layers_.size(); ++k) {
    const Layer& l = layers_[k];
    if (l.background && l.visible && l.active) order.push_back({l.depth, 0, nullptr, int(k)});
  }
  particles_.ForEachSystem([&](int ps) {
    if (particles_.AutomaticDraw(ps)) order.push_back({particles_.Depth(ps), 1, nullptr, ps});
  });
  // A layer with hooks or sequences draws as one piece at its depth; its
  // instances, like those of a hidden or inactive layer, draw not on their own.
  std::vector<char>& own = layer_draws_own_;
  // 1 means that the layer's instances enter the order singly. all_own lets the common room, where
  // this holds throughout, skip a search by layer name for each instance.
  own.assign(layers_.size(), 1);
  bool all_own = true;
  for (std::size_t k = 0; k < layers_.size(); ++k) {
    const Layer& l = layers_[k];
    if (!l.visible || !l.active) {
      own[k] = 0;
      all_own = false;
      continue;
    }
    if (l.draw_begin || l.draw_end || sequences_.AnyOn(l.name)) {
      own[k] = 0;
      all_own = false;
      order.push_back({l.depth, 3, nullptr, int(k)});
    }
  }
  for (const auto& i : instances_) {
    if (!i->alive_ || !i->joined_ || !i->visible || !(i->handlers_ & kHandlesDraw)) continue;
    if (!all_own && !i->layer.empty()) {
      // An instance whose layer the room lacks gives -1 and is drawn on its own.
      const int k = LayerIndex(i->layer);
      if (k >= 0 && !own[static_cast<std::size_t>(k)]) continue;
    }
    order.push_back({i->depth, 2, i.get(), 0});
  }
  // Deepest first; equal depths in creation order.
  StableSort(order, draw_scratch_, [](const Drawn& a, const Drawn& b) {
    // Kind breaks ties, so at one depth backgrounds come first, then particles, instances and
    // whole layers. Depth 100 is drawn before depth 0, which ends up in front.
    return a.depth != b.depth ? a.depth > b.depth : a.kind < b.kind;
  });
  Graphics& g = *graphics_;
  for (const Drawn& d : order) {
    if (d.kind == 3) {
      const Layer& l = layers_[d.handle];
      if (l.draw_begin) l.draw_begin();
      sequences_.Draw(l.name, g);
      // Walks all instances in creation order, ignoring their own depth: within such a layer the
      // layer's depth stands for them.
      for (std::size_t i = 0; i < instances_.size(); ++i) {
        Instance* inst = instances_[i].get();
        if (inst->alive_ && inst->joined_ && inst->visible && (inst->handlers_ & kHandlesDraw) &&
            inst->layer == l.name) {
          Deliver(inst, &Instance::OnDraw);
        }
      }
      if (l.draw_end) l.draw_end();
    } else if (d.kind == 2) {
      // An earlier draw handler may have destroyed it; the pointer still holds, as Reclaim runs
      // only after drawing.
      if (d.inst->alive_) Deliver(d.inst, &Instance::OnDraw);
    } else if (d.kind == 1) {
      particles_.Draw(d.handle, g);
    } else if (d.handle < static_cast<int>(layers_.size())) {
      const Layer& l = layers_[d.handle];
      // Colour and alpha are saved and restored, so a background does not tint what is drawn after
      // it.
      const Color color = g.color();
      const double alpha = g.alpha();
      g.SetColor(l.background_blend);
      g.SetAlpha(l.background_alpha);
      const double w = g.SurfaceWidth(g.app_surface()), h = g.SurfaceHeight(g.app_surface());
      g.DrawRect(g.view_x(), g.view_y(), g.view_x() + w, g.view_y() + h);
      g.SetColor(color);
      g.SetAlpha(alpha);
    }
  }
}

void World::RunFrame(double frame_seconds) {
  Scope scope(*this);
  // In microseconds: a frame of 0.02 seconds gives 20000.
  delta_time_us_ = frame_seconds * 1e6;
  clock_->Advance(frame_seconds);

  input_->BeginFrame(*this);
  sockets_->BeginFrame(*this);
  audio_->BeginFrame(*this);
  graphics_->BeginFrame(*this);

  // Results posted while delivering are delivered in the same pass.
  for (std::size_t k = 0; k < async_.size(); ++k) {
    // Moved out first, because a handler that posts another result may reallocate async_ under a
    // reference.
    PendingAsync ev = std::move(async_[k]);
    const std::size_t n = instances_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Instance* inst = instances_[i].get();
      if (!(inst->handlers_ & kHandlesAsync)) continue;
      // joined_ is not asked for here, so an instance created during the last frame's phases can
      // receive results before its first update.
      if (!inst->alive_ || !World_LayerActive(*this, inst)) continue;
      RunAs(inst, [&] { inst->OnAsync(ev.kind, ev.data); });
    }
  }
  async_.clear();

  // Comes after the async pass, so instances made there also join this frame. The previous
  // position is taken before the handlers move anything.
  for (auto& i : instances_) {
    i->joined_ = true;
    i->xprevious = i->x;
    i->yprevious = i->y;
  }

  // From here to the end of drawing, Adopt leaves new instances out of the phases until the next
  // frame.
  in_phases_ = true;
  RunPhase(&Instance::OnEarlyUpdate, kHandlesEarlyUpdate);
  RunAlarms();
  RunPhase(&Instance::OnUpdate, kHandlesUpdate);
  RunPhase(&Instance::OnLateUpdate, kHandlesLateUpdate);
  // Particles and sequences advance after the last update and before drawing, so the picture shows
  // this frame's state.
  particles_.Advance();
  sequences_.Advance(frame_seconds);
  graphics_->BeginDraw(*this);
  RunPhase(&Instance::OnPreDraw, kHandlesPreDraw);
  graphics_->BeginPhase(DrawPhase::kDraw);
  RunDraw();
  graphics_->BeginPhase(DrawPhase::kPostDraw);
  RunPhase(&Instance::OnPostDraw, kHandlesPostDraw);
  graphics_->BeginPhase(DrawPhase::kDrawGui);
  RunPhase(&Instance::OnDrawGui, kHandlesDrawGui);
  graphics_->EndDraw(*this);
  in_phases_ = false;

  // A room change waits until drawing is over, so no phase loses its room halfway. The request is
  // cleared first, so a RoomGoto made by the new room's own handlers survives to the next frame.
  if (pending_room_ >= 0) {
    int next = pending_room_;
    pending_room_ = -1;
    ChangeRoom(next);
  }

  graphics_->EndFrame(*this);
  audio_->EndFrame(*this);
  sockets_->EndFrame(*this);
  input_->EndFrame(*this);
  // Frees the dead last, once the loops of this frame have let go of their pointers.
  Reclaim();
  ++frame_;
}

void World::PostAsync(AsyncKind kind, Value data) {
  async_.push_back({kind, std::move(data)});
}

void World::Reclaim() {
  if (!has_dead_) return;
  // The type lists hold plain pointers and read alive_ through them, so they have to be cleaned
  // before the instances are freed below. Both erasures keep creation order.
  for (TypeList& list : by_type_) {
    if (!list.has_dead) continue;
    std::erase_if(list.members, [](const Instance* i) { return !i->alive_; });
    list.has_dead = false;
  }
  std::erase_if(instances_, [](const std::unique_ptr<Instance>& i) { return !i->alive_; });
  has_dead_ = false;
}

// --- Rooms.

void World::SetRooms(std::vector<RoomDef> rooms) {
  // Replaces the whole table, so pointers gained from FindRoom before this no longer hold.
  rooms_ = std::move(rooms);
}

const RoomDef* World::FindRoom(int number) const {
  for (const auto& r : rooms_) {
    if (r.number == number) return &r;
  }
  return nullptr;
}

const RoomDef* World::FindRoom(std::string_view name) const {
  for (const auto& r : rooms_) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

const RoomDef* World::room_def() const {
  // Looked up anew each time; with no matching room it is null and the room's size reads as 0.
  return FindRoom(room_);
}

double World::room_width() const {
  const RoomDef* r = room_def();
  return r ? r->width : 0;
}

double World::room_height() const {
  const RoomDef* r = room_def();
  return r ? r->height : 0;
}

// The pointer is into layers_, which ChangeRoom rebuilds, so it must not be kept across a room
// change.
Layer* World::FindLayer(std::string_view name) {
  const int k = LayerIndex(name);
  return k >= 0 ? &layers_[static_cast<std::size_t>(k)] : nullptr;
}

int World::LayerIndex(std::string_view name) const {
  for (std::size_t k = 0; k < layers_.size(); ++k) {
    if (layers_[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

// Only records the request, which RunFrame carries out after drawing; of several valid calls in
// one frame the last wins. An unknown number leaves an earlier request standing.
void World::RoomGoto(int number) {
  if (FindRoom(number))
    pending_room_ = number;
  else
    log_.Write("FATAL ERROR: room_goto to unknown room " + std::to_string(number));
}

// Changes the room at once instead of waiting for the end of a frame.
void World::StartRoom(int number) {
  Scope scope(*this);
  ChangeRoom(number);
}

void World::ChangeRoom(int number) {
  const RoomDef* def = FindRoom(number);
  // Checked before anything is torn down, so an unknown number leaves the current room intact.
  if (!def) {
    log_.Write("FATAL ERROR: unknown room " + std::to_string(number));
    return;
  }
  if (room_ >= 0) {
    // The end event goes to those present now, while room_ and the layers still describe the old
    // room.
    const std::size_t n = instances_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Instance* inst = instances_[i].get();
      if (inst->alive_) RunAs(inst, [&] { inst->OnRoomEnd(); });
    }
    // Instances of the room leave with their clean-up only.
    for (std::size_t i = 0; i < instances_.size(); ++i) {
      // The size is read anew each turn here, so non-persistent instances created by the end or
      // clean-up handlers leave as well.
      Instance* inst = instances_[i].get();
      if (inst->alive_ && !inst->persistent) Destroy(inst, false);
    }
  }
  room_ = number;
  layers_.clear();
  sequences_.Clear();
  for (const auto& l : def->layers) {
    Layer& made = layers_.emplace_back();
    made.name = l.name;
    made.depth = l.depth;
    made.background = l.background;
    made.background_blend = l.background_blend;
    made.background_alpha = l.background_alpha;
  }
  // Persistent instances take the depth of a layer of the same name.
  for (auto& i : instances_) {
    if (!i->alive_ || i->layer.empty()) continue;
    if (Layer* l = FindLayer(i->layer)) i->depth = l->depth;
  }
  // Built between frames: what the room places joins the coming frame.
  const bool was_in_phases = in_phases_;
  in_phases_ = false;
  if (def->build) def->build(*this);
  // Counted after the build, so both persistent and newly placed instances get the start event,
  // but not those its handlers create.
  const std::size_t n = instances_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Instance* inst = instances_[i].get();
    if (inst->alive_) RunAs(inst, [&] { inst->OnRoomStart(); });
  }
  // Restored rather than set to false, so a change made from inside a phase leaves the rest of
  // that frame as it was.
  in_phases_ = was_in_phases;
}

// --- Backends.

void World::set_graphics(std::unique_ptr<Graphics> g) {
  // Null brings back the base class, so the pointer is never empty and RunFrame can call it
  // unchecked; the setters below do the same.
  graphics_ = g ? std::move(g) : std::make_unique<Graphics>();
}
void World::set_audio(std::unique_ptr<Audio> a) {
  audio_ = a ? std::move(a) : std::make_unique<Audio>();
}
void World::set_input(std::unique_ptr<Input> i) {
  input_ = i ? std::move(i) : std::make_unique<Input>();
}
void World::set_sockets(std::unique_ptr<Sockets> s) {
  sockets_ = s ? std::move(s) : std::make_unique<Sockets>();
}
void World::set_platform(std::unique_ptr<Platform> p) {
  // The default platform writes to this world's own log, as in the constructor.
  platform_ = p ? std::move(p) : std::make_unique<Platform>(&log_);
}

}  // namespace eng
