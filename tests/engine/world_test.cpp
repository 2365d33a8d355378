/*
 * Drives eng::World through a few small instance types and checks how it handles ids, type
 * queries, frame phases, alarms, rooms, names, async results and per-world state. The events oBase
 * overrides pass through Trace into the list owned by the current TraceScope, and tests compare
 * that list with the order they expect. Tests make their own worlds, but g_trace is one pointer
 * shared by the whole file, so one recording runs at a time. Several tests set something up, call
 * RunFrame and look again, because the effect is due at a certain point of a frame.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Borrowed from the current TraceScope. While it is null, Trace drops its lines, so tests that
// don't record can use oBase freely.
std::vector<std::string>* g_trace = nullptr;

// A line is the id, a colon and the event, such as "7:alarm2". Tests build the same text for exact
// matches or look at the ending alone, so a change of format breaks both.
void Trace(const eng::Instance* i, const std::string& what) {
  if (g_trace) g_trace->push_back(std::to_string(i->id()) + ":" + what);
}

// oChild inherits these overrides and is traced too. oOther derives straight from eng::Instance
// and leaves no lines.
class oBase : public eng::Instance {
  ENG_OBJECT(oBase, eng::Instance)
 public:
  void OnCreate() override { Trace(this, "create"); }
  void OnDestroy() override { Trace(this, "destroy"); }
  void OnCleanUp() override { Trace(this, "cleanup"); }
  void OnEarlyUpdate() override { Trace(this, "early"); }
  void OnUpdate() override {
    Trace(this, "update");
    if (spawn_in_update) {
      // Cleared before the create, so one request yields one newcomer however many updates follow.
      spawn_in_update = false;
      world().Create<oBase>();
    }
  }
  void OnLateUpdate() override { Trace(this, "late"); }
  void OnDraw() override { Trace(this, "draw"); }
  void OnAlarm(int a) override { Trace(this, "alarm" + std::to_string(a)); }
  void OnRoomStart() override { Trace(this, "roomstart"); }
  void OnRoomEnd() override { Trace(this, "roomend"); }
  bool spawn_in_update = false;
};

class oChild : public oBase {
  ENG_OBJECT(oChild, oBase)
};

class oOther : public eng::Instance {
  ENG_OBJECT(oOther, eng::Instance)
};

ENG_REGISTER(oBase);
ENG_REGISTER(oChild);
ENG_REGISTER(oOther);

// Scopes must not nest: the destructor sets null and does not bring back an earlier list. Declare
// it after the world, so that it goes first and events from the world's own teardown can't write
// into a dead vector.
struct TraceScope {
  std::vector<std::string> lines;
  TraceScope() { g_trace = &lines; }
  ~TraceScope() { g_trace = nullptr; }
};

TEST(Types, AncestryAndRegistry) {
  EXPECT_TRUE(oChild::StaticType().IsA(oBase::StaticType()));
  EXPECT_TRUE(oChild::StaticType().IsA(eng::Instance::StaticType()));
  // IsA looks upward only: a child is a kind of its base, not the reverse.
  EXPECT_FALSE(oBase::StaticType().IsA(oChild::StaticType()));
  EXPECT_FALSE(oOther::StaticType().IsA(oBase::StaticType()));
  EXPECT_EQ(eng::TypeRegistry::Find("oChild"), &oChild::StaticType());
  EXPECT_EQ(eng::TypeRegistry::Find("nope"), nullptr);
}

TEST(World, IdsAreNeverReusedAndDestroyIsImmediate) {
  eng::World w;
  TraceScope t;
  auto* a = w.Create<oBase>();
  // Copied out so that the checks after the destroy need not touch the instance.
  eng::InstanceId id = a->id();
  EXPECT_TRUE(w.Exists(id));
  w.Destroy(id);
  EXPECT_FALSE(w.Exists(id));
  // No frame has run yet, so both the destroy and the cleanup event must have come from inside
  // Destroy itself.
  EXPECT_EQ(t.lines, (std::vector<std::string>{std::to_string(id) + ":create",
                                               std::to_string(id) + ":destroy",
                                               std::to_string(id) + ":cleanup"}));
  w.Destroy(id);  // a second destroy does nothing
  EXPECT_EQ(t.lines.size(), 3u);
  // A frame end is when dead instances are reclaimed, so this gives the id its chance to come
  // back. The check below is stricter than "different": ids must grow.
  w.RunFrame();
  auto* b = w.Create<oBase>();
  EXPECT_GT(b->id(), id);
}

TEST(World, IterationCoversDescendantsInCreationOrder) {
  eng::World w;
  auto* a = w.Create<oBase>();
  auto* o = w.Create<oOther>();
  auto* c = w.Create<oChild>();
  auto* b = w.Create<oBase>();
  std::vector<eng::InstanceId> seen;
  w.ForEach<oBase>([&](oBase* i) { seen.push_back(i->id()); });
  EXPECT_EQ(seen, (std::vector<eng::InstanceId>{a->id(), c->id(), b->id()}));
  EXPECT_EQ(w.Count(oBase::StaticType()), 3);
  EXPECT_EQ(w.First<oBase>(), a);
  EXPECT_EQ(w.Last<oBase>(), b);
  // The id is alive but belongs to an oOther, so the typed lookup gives null instead of a wrongly
  // cast pointer.
  EXPECT_EQ(w.Find<oBase>(o->id()), nullptr);
  EXPECT_EQ(w.Find<oBase>(c->id()), c);
  // Destroyed during a walk: skipped.
  seen.clear();
  w.ForEach<oBase>([&](oBase* i) {
    seen.push_back(i->id());
    // c comes after a in the walk, so it is dead before its turn; b, behind it, must still be
    // reached.
    if (i == a) w.Destroy(c);
  });
  EXPECT_EQ(seen, (std::vector<eng::InstanceId>{a->id(), b->id()}));
}

TEST(World, PhasesRunInOrderAndNewcomersJoinNextFrame) {
  eng::World w;
  TraceScope t;
  auto* a = w.Create<oBase>();
  a->spawn_in_update = true;
  std::string ia = std::to_string(a->id());
  // Relies on ids being handed out one by one: the next instance made after a gets a's id plus 1.
  std::string ib = std::to_string(a->id() + 1);
  w.RunFrame();
  // The newcomer's create event runs at once, in the middle of a's update phase, but it gets no
  // late or draw event in this frame.
  EXPECT_EQ(t.lines, (std::vector<std::string>{ia + ":create", ia + ":early", ia + ":update",
                                               ib + ":create", ia + ":late", ia + ":draw"}));
  t.lines.clear();
  w.RunFrame();
  // A phase finishes for both instances before the next begins; the world does not take one
  // instance through its whole frame first.
  EXPECT_EQ(t.lines,
            (std::vector<std::string>{ia + ":early", ib + ":early", ia + ":update", ib + ":update",
                                      ia + ":late", ib + ":late", ia + ":draw", ib + ":draw"}));
}

TEST(World, DrawGoesDeepestFirst) {
  eng::World w;
  TraceScope t;
  // The third argument is the depth. Creation order is -10, 100, 0, so drawing in that order, or
  // in its reverse, would fail the check.
  auto* front = w.Create<oBase>(0, 0, -10);
  auto* back = w.Create<oBase>(0, 0, 100);
  auto* mid = w.Create<oBase>(0, 0, 0);
  t.lines.clear();
  w.RunFrame();
  std::vector<std::string> draws;
  for (auto& l : t.lines) {
    if (l.ends_with(":draw")) draws.push_back(l);
  }
  EXPECT_EQ(draws, (std::vector<std::string>{std::to_string(back->id()) + ":draw",
                                             std::to_string(mid->id()) + ":draw",
                                             std::to_string(front->id()) + ":draw"}));
}

TEST(World, AlarmOfOneFrameFiresNextFrame) {
  eng::World w;
  TraceScope t;
  auto* a = w.Create<oBase>();
  a->alarm[2] = 1;
  w.RunFrame();
  EXPECT_NE(std::find(t.lines.begin(), t.lines.end(), std::to_string(a->id()) + ":alarm2"),
            t.lines.end());
  // A fired alarm rests at -1, so it does not fire again until it is set.
  EXPECT_EQ(a->alarm[2], -1);
  a->alarm[0] = 3;
  int fired_at = -1;
  // Set to 3, the alarm fires in the third frame. The loop runs on to 5 and keeps the last hit, so
  // a repeat in frame 4 or 5 would show as a wrong number.
  for (int f = 1; f <= 5; ++f) {
    t.lines.clear();
    w.RunFrame();
    for (auto& l : t.lines) {
      if (l.ends_with(":alarm0")) fired_at = f;
    }
  }
  EXPECT_EQ(fired_at, 3);
}

TEST(World, RoomChangeKeepsPersistentAndCleansUpTheRest) {
  eng::World w;
  std::vector<eng::RoomDef> rooms(2);
  rooms[0].number = 0;
  rooms[0].layers = {{"Instances", 50}};
  rooms[1].number = 1;
  rooms[1].layers = {{"Instances", 70}};
  // Runs when room 1 is entered and makes the one oChild counted at the end of the test.
  rooms[1].build = [](eng::World& world) { world.CreateOnLayer<oChild>(5, 6, "Instances"); };
  w.SetRooms(rooms);
  w.StartRoom(0);
  TraceScope t;
  auto* keep = w.CreateOnLayer<oBase>(0, 0, "Instances");
  keep->persistent = true;
  EXPECT_EQ(keep->depth, 50);
  auto* gone = w.Create<oBase>();
  const eng::InstanceId gone_id = gone->id();
  std::string ik = std::to_string(keep->id()), ig = std::to_string(gone_id);
  t.lines.clear();
  // This is only a request: room() still answers 0 until RunFrame has carried it out.
  w.RoomGoto(1);
  EXPECT_EQ(w.room(), 0);  // at the end of the frame
  w.RunFrame();
  EXPECT_EQ(w.room(), 1);
  EXPECT_TRUE(w.Exists(keep->id()));
  EXPECT_FALSE(w.Exists(gone_id));
  // The layer called "Instances" has depth 50 in room 0 and 70 in room 1. The persistent instance
  // takes the depth of the new room's layer of that name.
  EXPECT_EQ(keep->depth, 70);
  // The leaver gets its clean-up but no destroy event.
  EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), ig + ":destroy"), 0);
  EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), ig + ":cleanup"), 1);
  EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), ik + ":roomend"), 1);
  EXPECT_EQ(std::count(t.lines.begin(), t.lines.end(), ik + ":roomstart"), 1);
  EXPECT_EQ(w.Count(oChild::StaticType()), 1);
}

TEST(World, TwoWorldsShareNothing) {
  struct Counter {
    int n = 0;
  };
  eng::World a, b;
  a.Get<Counter>().n = 5;
  // Get makes the state on first use, so b starts from its own default 0 and does not see the 5
  // stored in a.
  EXPECT_EQ(b.Get<Counter>().n, 0);
  a.Create<oBase>();
  EXPECT_EQ(b.Count(oBase::StaticType()), 0);
  {
    eng::World::Scope s(b);
    EXPECT_EQ(&eng::World::Current(), &b);
  }
  // Leaving the scope puts back what was current before it, here no world at all.
  EXPECT_EQ(eng::World::CurrentOrNull(), nullptr);
}

TEST(World, AsyncResultsArriveAtTheNextFrame) {
  class oListener : public eng::Instance {
   public:
    static const eng::TypeInfo& StaticType() {
      // A function-local static, so the type is registered once, on the first call of StaticType.
      // The factory lambda sits inside the class and can name the local type.
      static const eng::TypeInfo& info =
          eng::TypeRegistry::Register("oListener_test", &eng::Instance::StaticType(),
                                      [] { return std::unique_ptr<eng::Instance>(new oListener); });
      return info;
    }
    const eng::TypeInfo& type() const override { return StaticType(); }
    void OnAsync(eng::AsyncKind kind, const eng::Value& data) override {
      got.push_back(data.Get("n").AsNumber());
    }
    std::vector<double> got;
  };
  eng::World w;
  // Creating by type info returns the base pointer. The cast holds because the type asked for is
  // exactly oListener.
  auto* l = static_cast<oListener*>(w.Create(oListener::StaticType(), 0, 0));
  w.PostAsync(eng::AsyncKind::kNetworking, eng::Value::NewMap({{"n", 1}}));
  w.PostAsync(eng::AsyncKind::kNetworking, eng::Value::NewMap({{"n", 2}}));
  // Posting must not call the listener directly. Both results wait and then arrive in one frame,
  // in the order posted.
  EXPECT_TRUE(l->got.empty());
  w.RunFrame();
  EXPECT_EQ(l->got, (std::vector<double>{1, 2}));
}

}  // namespace

namespace {

TEST(World, NamesReadTheirInstanceWhileItLives) {
  // Room 1 names what it places; room 0 names one lasting instance.
  eng::World w;
  std::vector<eng::RoomDef> rooms(2);
  rooms[0].number = 0;
  rooms[0].build = [](eng::World& world) {
    auto* keep = world.Create<oBase>();
    keep->persistent = true;
    world.NameInstance("keep", keep->id());
    world.NameInstance("placed", world.Create<oChild>()->id());
  };
  rooms[1].number = 1;
  w.SetRooms(rooms);
  w.StartRoom(0);
  const eng::InstanceId keep = w.Named("keep"), placed = w.Named("placed");
  auto* other = w.Create<oOther>();
  auto* later = w.Create<oChild>();
  w.NameInstance("other", other->id());
  w.NameInstance("moved", later->id());
  // A name points at one instance, and the last call wins. Once other is destroyed "moved" finds
  // nothing; it does not fall back to later, which is still alive.
  w.NameInstance("moved", other->id());
  w.NameInstance("forgotten", later->id());
  // Naming kNoInstance takes the name away, though the instance it meant lives on.
  w.NameInstance("forgotten", eng::kNoInstance);
  w.Destroy(other);

  struct Case {
    const char* name;
    eng::InstanceId want;
  };
  const Case before[] = {{"keep", keep},
                         {"placed", placed},
                         {"other", eng::kNoInstance},
                         {"moved", eng::kNoInstance},
                         {"forgotten", eng::kNoInstance},
                         {"never given", eng::kNoInstance},
                         {"", eng::kNoInstance}};
  for (const Case& c : before) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w.Named(c.name), c.want);
  }
  // The first two rows compare Named with its own earlier answers, so they would pass even if both
  // names had never been found. These checks rule that out.
  EXPECT_NE(keep, eng::kNoInstance);
  EXPECT_NE(placed, eng::kNoInstance);
  // Found as its own type or an ancestor, never as another type.
  EXPECT_EQ(w.FindNamed<oBase>("placed"), w.Find(placed));
  EXPECT_EQ(w.FindNamed<oOther>("placed"), nullptr);
  EXPECT_EQ(w.FindNamed<oBase>("never given"), nullptr);

  // What the room placed leaves with it; the lasting one keeps its name.
  w.RoomGoto(1);
  w.RunFrame();
  EXPECT_EQ(w.Named("keep"), keep);
  EXPECT_EQ(w.Named("placed"), eng::kNoInstance);
}

// The type lists must answer exactly what a walk over every instance would,
// across deaths, reclaims at frame ends and room changes.
TEST(World, TypeQueriesAgreeWithAWalkOverEverything) {
  eng::World w;
  std::vector<eng::RoomDef> rooms(1);
  rooms[0].number = 0;
  w.SetRooms(rooms);
  w.StartRoom(0);
  std::vector<eng::InstanceId> made;  // creation order
  // A fixed seed gives the same steps on each run, so a failure at some step can be repeated.
  std::uint64_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // Unsigned arithmetic wraps by definition. The shift keeps the upper 31 bits, which vary
    // better than the low ones, and the remainder falls in 0 to n - 1. n must be above zero.
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
  };
  const eng::TypeInfo* types[] = {&eng::Instance::StaticType(), &oBase::StaticType(),
                                  &oChild::StaticType(), &oOther::StaticType()};
  for (int step = 0; step < 400; ++step) {
    // Of ten rolls, 0 to 4 create, 5 to 7 destroy, 8 runs a frame, and 9 asks for the room again
    // one time in eight.
    const int what = next(10);
    if (what < 5) {
      // The cast gives the conditional a common type, since oChild* and oOther* do not convert to
      // each other.
      eng::Instance* i = what < 2   ? w.Create<oBase>()
                         : what < 4 ? static_cast<eng::Instance*>(w.Create<oChild>())
                                    : w.Create<oOther>();
      i->persistent = next(2) == 0;
      made.push_back(i->id());
    } else if (what < 8 && !made.empty()) {
      // made never shrinks, so the id drawn may be long dead. Such a repeated destroy is part of
      // the test and must change nothing.
      w.Destroy(made[static_cast<std::size_t>(next(static_cast<int>(made.size())))]);
    } else if (what == 8) {
      w.RunFrame();
    } else if (next(8) == 0) {
      w.RoomGoto(0);
      w.RunFrame();
    }
    for (const eng::TypeInfo* t : types) {
      SCOPED_TRACE(t->name + " at step " + std::to_string(step));
      std::vector<eng::Instance*> want;
      // The reference answer: ids in creation order, less those Find no longer knows, kept if IsA
      // matches. The queries below must give the same instances in the same order.
      for (eng::InstanceId id : made) {
        eng::Instance* i = w.Find(id);
        if (i && i->IsA(*t)) want.push_back(i);
      }
      std::vector<eng::Instance*> walked;
      w.ForEach(*t, [&](eng::Instance* i) { walked.push_back(i); });
      EXPECT_EQ(walked, want);
      EXPECT_EQ(w.All(*t), want);
      EXPECT_EQ(w.Count(*t), static_cast<int>(want.size()));
      EXPECT_EQ(w.First(*t), want.empty() ? nullptr : want.front());
      EXPECT_EQ(w.Last(*t), want.empty() ? nullptr : want.back());
    }
  }
}

// A walk whose body creates instances, some of a type the world has not seen
// yet, visits only what was there when it began.
TEST(World, WalkSurvivesCreationOfNewTypes) {
  class oLate : public oBase {
    ENG_OBJECT(oLate, oBase)
  };
  eng::World w;
  auto* a = w.Create<oBase>();
  auto* b = w.Create<oBase>();
  std::vector<eng::Instance*> seen;
  w.ForEach<oBase>([&](oBase* i) {
    seen.push_back(i);
    // oLate is itself an oBase, so a walk that took in newcomers would make 40 more for each of
    // them and never end.
    for (int k = 0; k < 40; ++k) w.Create<oLate>();
    w.Create<oOther>();
  });
  EXPECT_EQ(seen, (std::vector<eng::Instance*>{a, b}));
  // Two visits make 80 oLate, and with a and b that is 82. The two oOther are not oBase and don't
  // count.
  EXPECT_EQ(w.Count(oBase::StaticType()), 82);
  EXPECT_EQ(w.Count(oLate::StaticType()), 80);
  EXPECT_EQ(w.First<oLate>(), w.All<oLate>().front());
}

// Many instances over a few depths (and a room background among them) draw
// deepest first, equal depths in creation order, the same every frame.
TEST(World, DrawOrderOfManyIsStableByDepth) {
  eng::World w;
  std::vector<eng::RoomDef> rooms(1);
  rooms[0].number = 0;
  // Back shares depth 50 with some of the instances, so the background has to be sorted in among
  // them. It leaves no trace line and is absent from the expected list.
  rooms[0].layers = {{"Back", 50, true}, {"Hidden", 5}};
  w.SetRooms(rooms);
  w.StartRoom(0);
  w.FindLayer("Hidden")->visible = false;
  TraceScope t;
  struct Made {
    double depth;
    std::string id;
    bool hidden;
  };
  std::vector<Made> made;
  const double depths[] = {0, 100, -10, 50, 0, 7.5, 100, -10};
  for (int k = 0; k < 90; ++k) {
    // Scatters equal depths over the creation order: k = 1 picks index 5 (7.5), and k = 7 gives 36
    // % 8 = 4 (0).
    const double d = depths[(k * 5 + k / 7) % 8];
    eng::Instance* i =
        k % 11 == 3 ? w.CreateOnLayer<oBase>(0, 0, "Hidden") : w.Create<oBase>(0, 0, d);
    // The depth is read back from the instance because one made on a layer takes the layer's
    // depth, not d.
    made.push_back({i->depth, std::to_string(i->id()), k % 11 == 3});
  }
  // Stability matters: made is in creation order, and equal depths must stay in that order.
  std::stable_sort(made.begin(), made.end(),
                   [](const Made& a, const Made& b) { return a.depth > b.depth; });
  std::vector<std::string> want;
  for (const Made& m : made) {
    if (!m.hidden) want.push_back(m.id + ":draw");
  }
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    t.lines.clear();
    w.RunFrame();
    std::vector<std::string> draws;
    for (auto& l : t.lines) {
      if (l.ends_with(":draw")) draws.push_back(l);
    }
    EXPECT_EQ(draws, want);
  }
}

// Per-world state may be made while other state is being made, and a world
// that closes may still be reached from the state's destructors.
TEST(World, StateSlotsNestAndCloseCleanly) {
  struct Inner {
    int n = 7;
  };
  struct Outer {
    // Runs while Get is still building Outer, so making one slot must survive the making of
    // another. It needs a current world, hence the Scope in the test.
    int inner = eng::World::Current().Get<Inner>().n;
    ~Outer() {
      if (eng::World* w = eng::World::CurrentOrNull()) w->Get<Inner>();
    }
  };
  auto w = std::make_unique<eng::World>();
  {
    eng::World::Scope s(*w);
    EXPECT_EQ(w->Get<Outer>().inner, 7);
    // A slot is made once and stays where it is, so references from Get to the same state agree.
    EXPECT_EQ(&w->Get<Outer>(), &w->Get<Outer>());
    w->Get<Inner>().n = 9;
    EXPECT_EQ(w->Get<Inner>().n, 9);
  }
  // The scope has already ended here. Closing runs ~Outer, which may call Get on the closing
  // world; the test passes if this returns normally.
  w.reset();
}

}  // namespace
