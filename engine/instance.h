// Base of every object type. The world owns instances; code keeps their ids
// across frames and asks the world for a pointer when it needs one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/types.h"
#include "engine/value.h"

namespace eng {

class World;

// Kinds of asynchronous results delivered between frames.
enum class AsyncKind {
  kNetworking,  // sockets: accept, connect result, data, disconnect
  kSocial,      // native extension and platform callbacks (QR scan, ads, consent, review)
  kCloud,       // cloud save results
  kSystem,      // the app's own state; "event_type" says what happened
};

// The key of a system result's kind, and the kinds the platform layer posts.
inline constexpr const char* kSystemEventType = "event_type";
// The app is going to the background, where a phone may end it without a word.
inline constexpr const char* kSystemAppBackground = "app_background";

class Instance {
  // First, beside the table of handlers: every phase reads them for every instance.
  friend class World;
  InstanceId id_ = kNoInstance;
  World* world_ = nullptr;
  bool alive_ = true;
  bool joined_ = false;           // takes part in the frame phases
  std::uint32_t handlers_ = ~0u;  // HandlerBits of what it overrides

 public:
  static constexpr int kAlarmCount = 12;

  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  virtual ~Instance() = default;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& type() const { return StaticType(); }

  InstanceId id() const { return id_; }
  World& world() const { return *world_; }
  // False from the moment it is destroyed.
  bool alive() const { return alive_; }
  bool IsA(const TypeInfo& t) const { return type().IsA(t); }
  template <class T>
  bool Is() const {
    return IsA(T::StaticType());
  }
  // "oTween#12": type name and instance number, for log lines.
  std::string DebugName() const;

  // --- Events. A child that overrides one runs its parent's first where the
  // parent's behaviour should stay.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnCleanUp() {}
  virtual void OnRoomStart() {}
  virtual void OnRoomEnd() {}
  // The game closes (World::EndGame).
  virtual void OnGameEnd() {}
  virtual void OnAlarm(int index) {}
  virtual void OnUserEvent(int number) {}
  virtual void OnEarlyUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnPreDraw() {}
  virtual void OnDraw() {}
  virtual void OnPostDraw() {}
  virtual void OnDrawGui() {}
  // `data` is a map of the result's fields.
  virtual void OnAsync(AsyncKind kind, const Value& data) {}
  // The handler for a namespace (an event bus channel); `sender` may be null
  // when the event was raised outside any instance. `params` is the event's
  // map, valid for this call only: copy what you keep.
  virtual void OnNamespaceEvent(const TypeInfo& ns, Instance* sender, const Value& params) {}

  // --- Built-in fields.
  double x = 0, y = 0;
  double xstart = 0, ystart = 0;
  double xprevious = 0, yprevious = 0;
  double depth = 0;
  int sprite_index = -1;  // -1: none
  int mask_index = -1;    // -1: the sprite's own box
  double image_index = 0;
  double image_speed = 1;
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;
  double image_alpha = 1;
  std::uint32_t image_blend = 0xFFFFFF;  // rgb; white draws the sprite unchanged
  bool visible = true;
  bool persistent = false;
  std::string layer;  // name of the room layer it was created on; empty for a bare depth
  std::array<int, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Frame handlers a type may leave as they are (empty), one bit each.
enum HandlerBits : std::uint32_t {
  kHandlesEarlyUpdate = 1u << 0,
  kHandlesUpdate = 1u << 1,
  kHandlesLateUpdate = 1u << 2,
  kHandlesPreDraw = 1u << 3,
  kHandlesDraw = 1u << 4,
  kHandlesPostDraw = 1u << 5,
  kHandlesDrawGui = 1u << 6,
  kHandlesAsync = 1u << 7,
};

// The handlers T or one of its ancestors overrides: the address of one that
// nobody overrides still names Instance's own.
template <class T>
constexpr std::uint32_t HandlersOf() {
  using Plain = void (Instance::*)();
  std::uint32_t h = 0;
  if (!std::is_same_v<decltype(&T::OnEarlyUpdate), Plain>) h |= kHandlesEarlyUpdate;
  if (!std::is_same_v<decltype(&T::OnUpdate), Plain>) h |= kHandlesUpdate;
  if (!std::is_same_v<decltype(&T::OnLateUpdate), Plain>) h |= kHandlesLateUpdate;
  if (!std::is_same_v<decltype(&T::OnPreDraw), Plain>) h |= kHandlesPreDraw;
  if (!std::is_same_v<decltype(&T::OnDraw), Plain>) h |= kHandlesDraw;
  if (!std::is_same_v<decltype(&T::OnPostDraw), Plain>) h |= kHandlesPostDraw;
  if (!std::is_same_v<decltype(&T::OnDrawGui), Plain>) h |= kHandlesDrawGui;
  if (!std::is_same_v<decltype(&T::OnAsync), void (Instance::*)(AsyncKind, const Value&)>)
    h |= kHandlesAsync;
  return h;
}

}  // namespace eng
