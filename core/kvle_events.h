// The event bus: channels are object types ("namespaces"), listeners are
// instances, and a raise runs every listener's handler at once, in the order
// they subscribed. Handlers are Instance::OnNamespaceEvent(ns, sender, params)
// and read the event's parameter map from `params`, for that call only.
//
// Raising: make a map with kvle_getEventParams, set its keys, kvle_dispatchEvent
// (id, map, namespace), then kvle_releaseEventParams. Without parameters,
// kvle_dispatchEvent(id) makes and drops a map that holds only "id".
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/world.h"

// The listener registry: one per world, made on demand, persistent, never
// destroyed. Lists are never removed, an emptied list stays.
class oKVL_EventManager : public eng::Instance {
  ENG_OBJECT(oKVL_EventManager, eng::Instance)
 public:
  void OnCreate() override;

  // Namespace -> listener ids in subscription order, without duplicates.
  // Held by id: a destroyed listener stays listed and is skipped.
  std::unordered_map<const eng::TypeInfo*, std::vector<eng::InstanceId>> _event_listeners;
};

// The current world's manager; made when `create` and missing, else may be null.
oKVL_EventManager* kvle_manager(bool create);

// What the bus keeps for one listener, given at its first subscription and
// never reset. Handlers get their map as a parameter; these record which map
// each listener is handling, outer ones stacked while it handles an inner one.
struct KvleListenerFields {
  eng::Value _kvlev_params;  // the map being handled now; undefined outside a handler
  bool _kvlev_has_stack = false;
  std::vector<eng::Value> _kvlev_params_stack;
};
// The listener's fields, or null before its first subscription.
KvleListenerFields* kvle_listenerFields(const eng::Instance* inst);

void kvle_addEventListener(const eng::TypeInfo& ns, eng::Instance* inst);
void kvle_removeEventListener(const eng::TypeInfo& ns, eng::Instance* inst);
void kvle_clearEventListeners(const eng::TypeInfo& ns);

// A new empty map, or a copy of `source` when it is a map.
eng::Value kvle_getEventParams(const eng::Value& source = {});
// Maps are shared, so releasing drops the caller's reference.
void kvle_releaseEventParams(eng::Value& params);

// `params` undefined (or none, -4) means no map: the dispatch makes one.
// `ns` null means the sender's own type; `sender` null means world.self().
void kvle_dispatchEvent(double id, eng::Value params = {}, const eng::TypeInfo* ns = nullptr,
                        eng::Instance* sender = nullptr);
inline void kvle_dispatchEvent(double id, eng::Value params, const eng::TypeInfo& ns,
                               eng::Instance* sender = nullptr) {
  kvle_dispatchEvent(id, std::move(params), &ns, sender);
}

void kvle_initEventParams(eng::Instance* inst);
void kvle_uninitEventParams(eng::Instance* inst);
// Around one delivery to the current instance (world.self()).
void kvle_pushEventParams();
void kvle_popEventParams();
