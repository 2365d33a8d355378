/*
 * Checks the event bus, where a type names a channel and a dispatch hands an id and a params map
 * to the listeners subscribed to it. Listeners append what they receive to a shared log, and their
 * hooks subscribe, unsubscribe or dispatch again while a dispatch is still running. The walk goes
 * by index over the live list, not a snapshot, so such changes show in the event under way.
 * Subscriptions and per-listener fields belong to the current world, which the Bus fixture creates
 * anew for each test.
 */
#include "core/kvle_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Used as a channel key; one test also creates an instance of it to raise events, since a dispatch
// without a channel uses the raiser's own type.
class oChan : public eng::Instance {
  ENG_OBJECT(oChan, eng::Instance)
};
class oChan2 : public eng::Instance {
  ENG_OBJECT(oChan2, eng::Instance)
};

// Records each event as "name:ns:id" and runs an optional hook.
class oListener : public eng::Instance {
  ENG_OBJECT(oListener, eng::Instance)
 public:
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    const eng::Value id = params.Get("id");
    if (log) log->push_back(name + ":" + ns.name + ":" + id.ToString());
    // Stores the id and not the pointer, so it can still be compared after the sender is gone.
    // Events raised outside any instance have a null sender.
    last_sender = sender ? sender->id() : eng::kNoInstance;
    handling = params;
    // Runs last, so the event is already logged and the map stored before the hook changes
    // subscriptions or dispatches again.
    if (hook) hook(this, ns);
  }
  std::string name;
  std::vector<std::string>* log = nullptr;
  eng::InstanceId last_sender = eng::kNoInstance;
  eng::Value handling;  // the map the handler was given
  std::function<void(oListener*, const eng::TypeInfo&)> hook;
};

ENG_REGISTER(oChan);
ENG_REGISTER(oChan2);
ENG_REGISTER(oListener);

struct Bus : ::testing::Test {
  eng::World world;
  // Declared after the world, so it is entered once the world exists and left before the world is
  // destroyed.
  eng::World::Scope scope{world};
  std::vector<std::string> log;

  // The world owns the listener; the returned pointer is good until the world destroys it.
  oListener* Make(const std::string& name) {
    auto* l = world.Create<oListener>();
    l->name = name;
    l->log = &log;
    return l;
  }
};

TEST_F(Bus, DeliversInSubscriptionOrderWithoutDuplicates) {
  auto* a = Make("A");
  auto* b = Make("B");
  kvle_addEventListener(oChan::StaticType(), b);
  kvle_addEventListener(oChan::StaticType(), a);
  kvle_addEventListener(oChan::StaticType(), b);  // keeps its first place
  kvle_addEventListener(oChan2::StaticType(), a);
  kvle_dispatchEvent(7, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"B:oChan:7", "A:oChan:7"}));
}

TEST_F(Bus, RemovalInsideAHandlerSkipsTheNextListenerOnce) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  for (auto* l : {a, b, c}) kvle_addEventListener(oChan::StaticType(), l);
  // A sits at index 0. When it removes itself, B moves to index 0 while the walk goes on to index
  // 1, which is now C, so B misses event 1. The next dispatch starts from B again.
  a->hook = [](oListener* self, const eng::TypeInfo& ns) { kvle_removeEventListener(ns, self); };
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  kvle_dispatchEvent(2, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"A:oChan:1", "C:oChan:1", "B:oChan:2", "C:oChan:2"}));
}

TEST_F(Bus, UnsubscribingALaterListenerAndRejoiningChangeTheWalk) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  for (auto* l : {a, b, c}) kvle_addEventListener(oChan::StaticType(), l);
  // A drops C before the walk reaches it; C joins again, at the end.
  a->hook = [c](oListener*, const eng::TypeInfo& ns) { kvle_removeEventListener(ns, c); };
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  a->hook = nullptr;
  // C is added at the end, and then A leaves and rejoins behind it, so the order becomes B, C, A.
  kvle_addEventListener(oChan::StaticType(), c);
  kvle_removeEventListener(oChan::StaticType(), a);
  kvle_addEventListener(oChan::StaticType(), a);
  kvle_dispatchEvent(2, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"A:oChan:1", "B:oChan:1", "B:oChan:2", "C:oChan:2",
                                           "A:oChan:2"}));
}

TEST_F(Bus, ListenerAddedDuringDispatchReceivesTheSameEvent) {
  auto* a = Make("A");
  auto* late = Make("L");
  kvle_addEventListener(oChan::StaticType(), a);
  // The new listener goes to the end of the list, and the walk checks the current length, so it
  // reaches L in the same dispatch.
  a->hook = [late](oListener*, const eng::TypeInfo& ns) { kvle_addEventListener(ns, late); };
  kvle_dispatchEvent(3, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"A:oChan:3", "L:oChan:3"}));
}

TEST_F(Bus, NestedDispatchRestoresEachHandlersMap) {
  auto* l = Make("L");
  kvle_addEventListener(oChan::StaticType(), l);
  kvle_addEventListener(oChan2::StaticType(), l);
  std::vector<std::string> seen;
  auto fields = [](oListener* self) { return kvle_listenerFields(self); };
  l->hook = [&](oListener* self, const eng::TypeInfo& ns) {
    seen.push_back(ns.name + " sees " + fields(self)->_kvlev_params.Get("id").ToString());
    if (&ns == &oChan::StaticType()) {
      // A map obtained here is given back with kvle_releaseEventParams once the dispatch is over,
      // and must not be used after that.
      eng::Value p = kvle_getEventParams();
      p.Set("k", "inner");
      // The inner event reaches the same listener while it still handles event 1. The outer map is
      // pushed on the listener's stack, which then holds one entry, and is put back on return, so
      // the outer handler reads id 1 again.
      kvle_dispatchEvent(2, p, oChan2::StaticType());
      kvle_releaseEventParams(p);
      seen.push_back("back in 1 sees " + fields(self)->_kvlev_params.Get("id").ToString());
      EXPECT_EQ(fields(self)->_kvlev_params_stack.size(), 0u);
    } else {
      EXPECT_EQ(fields(self)->_kvlev_params.Get("k").AsText(), "inner");
      EXPECT_EQ(fields(self)->_kvlev_params_stack.size(), 1u);
    }
  };
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  EXPECT_EQ(seen, (std::vector<std::string>{"oChan sees 1", "oChan2 sees 2", "back in 1 sees 1"}));
  EXPECT_TRUE(fields(l)->_kvlev_params.IsUndefined());
  // The emptied stack is dropped at the next unsubscription.
  EXPECT_TRUE(fields(l)->_kvlev_has_stack);
  // Leaving one channel is enough to drop the stack, even though the listener is still subscribed
  // to oChan.
  kvle_removeEventListener(oChan2::StaticType(), l);
  EXPECT_FALSE(fields(l)->_kvlev_has_stack);
}

TEST_F(Bus, CallersMapKeepsIdAndIsTheSameInEveryHandler) {
  auto* a = Make("A");
  auto* b = Make("B");
  std::vector<eng::MapRef> maps;
  for (auto* l : {a, b}) {
    kvle_addEventListener(oChan::StaticType(), l);
    l->hook = [&](oListener* self, const eng::TypeInfo&) {
      maps.push_back(self->handling.AsMap());
      maps.push_back(kvle_listenerFields(self)->_kvlev_params.AsMap());
    };
  }
  eng::Value p = kvle_getEventParams();
  kvle_dispatchEvent(5, p, oChan::StaticType());
  EXPECT_EQ(p.Get("id").AsNumber(), 5);
  ASSERT_EQ(maps.size(), 4u);
  // Two handlers each record the map argument and the listener's field, four references in all.
  // Comparing them by identity shows that no copy is made, so a change by one handler is visible
  // to the next and to the caller.
  for (const eng::MapRef& m : maps) EXPECT_EQ(m, p.AsMap());
}

TEST_F(Bus, DefaultsAreTheRaisersTypeAndTheRaiser) {
  auto* raiser = world.Create<oChan>();
  auto* l = Make("L");
  kvle_addEventListener(oChan::StaticType(), l);
  // RunAs makes the raiser the current instance, from which the dispatch takes both the channel
  // oChan and the sender.
  world.RunAs(raiser, [] { kvle_dispatchEvent(9); });
  EXPECT_EQ(log, (std::vector<std::string>{"L:oChan:9"}));
  EXPECT_EQ(l->last_sender, raiser->id());
  // Inside a handler, the handler's own instance raises.
  auto* relay = Make("R");
  kvle_addEventListener(oChan2::StaticType(), relay);
  l->hook = [](oListener*, const eng::TypeInfo&) {
    kvle_dispatchEvent(4, {}, oChan2::StaticType());
  };
  world.RunAs(raiser, [] { kvle_dispatchEvent(9); });
  EXPECT_EQ(relay->last_sender, l->id());
}

TEST_F(Bus, DestroyedListenersAreSkippedAndStayListed) {
  auto* a = Make("A");
  auto* b = Make("B");
  kvle_addEventListener(oChan::StaticType(), a);
  kvle_addEventListener(oChan::StaticType(), b);
  world.Destroy(a);
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"B:oChan:1"}));
  // Destroying does not unsubscribe: the walk passes over the dead entry, and the list still has
  // two. The false argument asks for the manager without creating one.
  EXPECT_EQ(kvle_manager(false)->_event_listeners[&oChan::StaticType()].size(), 2u);
}

TEST_F(Bus, NoManagerNoListenersAndUnknownRemovalsDoNothing) {
  eng::Value p = eng::Value::NewMap();
  kvle_dispatchEvent(1, p, oChan::StaticType());
  EXPECT_EQ(kvle_manager(false), nullptr);  // a caller's map makes no manager
  EXPECT_EQ(p.Get("id").AsNumber(), 1);
  auto* a = Make("A");
  // Removing and clearing before a manager exists is allowed and has no effect.
  kvle_removeEventListener(oChan::StaticType(), a);
  kvle_clearEventListeners(oChan::StaticType());
  // Without a caller's map the bus has to supply one, and for that it needs the manager.
  kvle_dispatchEvent(1, {}, oChan::StaticType());  // makes the manager, delivers nothing
  ASSERT_NE(kvle_manager(false), nullptr);
  EXPECT_TRUE(kvle_manager(false)->persistent);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.Count(oKVL_EventManager::StaticType()), 1);
}

TEST_F(Bus, FieldsOfDestroyedListenersDoNotPileUp) {
  auto* keep = Make("K");
  kvle_addEventListener(oChan::StaticType(), keep);
  auto* first_gone = Make("G");
  kvle_addEventListener(oChan::StaticType(), first_gone);
  world.Destroy(first_gone);
  // Subscribers that come and go, as the buttons of each screen do.
  for (int i = 0; i < 500; ++i) {
    auto* l = Make("T");
    kvle_addEventListener(oChan2::StaticType(), l);
    world.Destroy(l);
  }
  // Later subscriptions clear out the fields of listeners destroyed earlier, so 500 short-lived
  // ones do not add up, while the live listener keeps its fields and still gets events.
  EXPECT_EQ(kvle_listenerFields(first_gone), nullptr);
  EXPECT_NE(kvle_listenerFields(keep), nullptr);
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  EXPECT_EQ(log, (std::vector<std::string>{"K:oChan:1"}));
}

TEST_F(Bus, ClearEmptiesTheListButKeepsIt) {
  auto* a = Make("A");
  kvle_addEventListener(oChan::StaticType(), a);
  kvle_clearEventListeners(oChan::StaticType());
  kvle_dispatchEvent(1, {}, oChan::StaticType());
  EXPECT_TRUE(log.empty());
  // The channel's entry stays in the registry with an empty list.
  EXPECT_EQ(kvle_manager(false)->_event_listeners.count(&oChan::StaticType()), 1u);
}

TEST_F(Bus, CopiedParamsAreIndependent) {
  eng::Value src = eng::Value::NewMap();
  src.Set("a", 1);
  eng::Value copy = kvle_getEventParams(src);
  copy.Set("a", 2);
  EXPECT_EQ(src.Get("a").AsNumber(), 1);
  // A source that is no map gives an empty params map.
  EXPECT_EQ(kvle_getEventParams(eng::Value(3)).Size(), 0u);
}

TEST(BusWorlds, EachWorldHasItsOwnRegistry) {
  eng::World w1, w2;
  std::vector<std::string> log;
  {
    eng::World::Scope s(w1);
    auto* l = w1.Create<oListener>();
    l->name = "W1";
    l->log = &log;
    kvle_addEventListener(oChan::StaticType(), l);
  }
  {
    eng::World::Scope s(w2);
    // Same channel type, other world: the subscription made under the first scope is not found
    // here, so the log stays empty.
    kvle_dispatchEvent(1, {}, oChan::StaticType());
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
