// Hammers on one device: who reacts to a collection, what a cleared hammer
// does not do, the themed hammers' points, the letter hammer's sticker, and
// the flight to the target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/art.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "field.h"
#include "flow/oSpawner_Hammer.h"
#include "hostiles/oGate.h"
#include "hostiles/oHammer.h"
#include "hostiles/oHammerVFX.h"
#include "objects/oEnemy.h"
#include "objects/scoreboard_calls.h"
#include "support/play_world.h"
#include "support/recorded_calls.h"
#include "widgets/oPartEmitter.h"

namespace {

// Counts hammer events sent to listeners of oGameEvents and passes over the other ids on that
// channel. It subscribes when created, so earlier events are not in the count.
class oHammerEventCounter : public eng::Instance {
  ENG_OBJECT(oHammerEventCounter, eng::Instance)
 public:
  void OnCreate() override { kvle_addEventListener(oGameEvents::StaticType(), this); }
  void OnNamespaceEvent(const eng::TypeInfo&, eng::Instance*, const eng::Value& p) override {
    if (p.Get("id").AsInt() == EV_GAME_HAMMER) ++count;
  }
  int count = 0;
};

}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at global scope. The
// class can still be named here, within the same file.
ENG_REGISTER(oHammerEventCounter);

namespace {

// One recorded call of EnqueueProgress, with the fields in the order of its parameters, so that
// the braces in the recorder fill them by position.
struct Progress {
  double id, hits, ts, player;
};

// A playing device whose scoreboard calls are replaced by recorders, so a test sees what a hammer
// asks for and not what comes of it. It is no gtest fixture: each case builds its own on the stack
// and shares nothing with the next.
struct OneDevice : PlayWorld {
  OneDevice() {
    Run(2, 10);
    // The room start's first wave brings the gate's hammer and its spawner;
    // these cases make their own hammers.
    for (oSpawner_Hammer* sp : world.All<oSpawner_Hammer>()) world.Destroy(sp);
    // These go before the recorders and the counter are in place, so nothing that their removal
    // sets off can end up in a test's counts.
    for (oHammer* h : world.All<oHammer>()) world.Destroy(h);
    // The lambdas below capture this, so the object has to stay where it was built for as long as
    // its world runs.
    auto& sb = world.Get<ScoreboardCalls>();
    sb.EnqueueProgress = [this](double id, double hits, double ts, double player) {
      progress.push_back({id, hits, ts, player});
    };
    sb.AddScore = [this](double a) { scores.push_back(a); };
    sb.GetBossLetter = [this] { return letter; };
    world.Get<ProgressCalls>().SetCoverData = [this](int k, double v) {
      covers.emplace_back(k, v);
    };
    events = world.Create<oHammerEventCounter>();
    // Makes player 0 this device's own, which is why a collector index of 0 means a local
    // collection in the cases.
    gc->my_index = 0;
  }
  oHammer* Make(const eng::TypeInfo& kind, double x = 300, double y = 200) {
    auto* h = static_cast<oHammer*>(world.CreateOnLayer(kind, x, y, "Instances"));
    // Given after creation, so code that runs while the hammer is created doesn't see it. The
    // recorded hit has to carry it.
    h->_obj_id = 41;
    return h;
  }
  std::vector<Progress> progress;
  std::vector<double> scores;
  std::vector<std::pair<int, double>> covers;
  // What GetBossLetter answers. A letter hammer reads it while it is created, so it has to be set
  // before Make.
  double letter = KVL_NONE;
  oHammerEventCounter* events = nullptr;
};

TEST(Hammers, ACollectionByRoleAndKind) {
  struct Case {
    const char* name;
    const eng::TypeInfo* kind;
    double collector;  // COLLECTOR_CLEARED for a wave clear
    bool local;        // the collector is this device's own player
    bool flies;
    // Points added on this device: 5 for a themed hammer, whoever takes it, and none for a plain,
    // letter or cleared one.
    std::vector<double> scores;
    // Null where no flight is made. Types are compared by the address of their TypeInfo.
    const eng::TypeInfo* flight;
  };
  const eng::TypeInfo* plain_flight = &oHammerVFX::StaticType();
  const Case cases[] = {
      {"plain, own player", &oHammer::StaticType(), 0, true, true, {}, plain_flight},
      {"plain, another player", &oHammer::StaticType(), 2, false, true, {}, plain_flight},
      {"plain, cleared", &oHammer::StaticType(), COLLECTOR_CLEARED, false, false, {}, nullptr},
      {"kiss, own player", &oHammer_Kiss::StaticType(), 0, true, true, {5}, plain_flight},
      {"ice cream, another player",
       &oHammer_Icecream::StaticType(),
       3,
       false,
       true,
       {5},
       plain_flight},
      {"lollipop, cleared",
       &oHammer_lollipop::StaticType(),
       COLLECTOR_CLEARED,
       false,
       false,
       {},
       nullptr},
      {"letter, own player",
       &oHammer_BossOutro::StaticType(),
       0,
       true,
       true,
       {},
       &oHammer_BossOutroVFX::StaticType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneDevice d;
    // Moves the clock on, so that a stamp 100 ms in the past still lies within the game.
    d.RunFor(500);
    oHammer* h = d.Make(*c.kind);
    h->_collector_index = c.collector;
    // Another player's collection arrives with its own time, here 100 ms old. For the local player
    // it is left unset, because the device has to stamp that hit itself.
    if (!c.local && c.collector >= 0) h->destroy_timestamp = d.GameTime() - 100;  // a message's
    const double t = d.GameTime();
    const eng::InstanceId id = h->id();
    // The next frame destroys the hammer, so what is needed of it is read beforehand. A plain
    // hammer has no trail: the id stays KVL_NONE, and the check at the end holds for it as well.
    eng::InstanceId trail = KVL_NONE;
    if (auto* th = dynamic_cast<ThemedHammer*>(h)) trail = th->part_obj;
    if (auto* lh = dynamic_cast<oHammer_BossOutro*>(h)) trail = lh->part_obj;
    d.Run(1, 10);
    EXPECT_FALSE(d.world.Exists(id));
    // The own device raises the event, queues the hit and stamps the flight.
    EXPECT_EQ(d.events->count, c.local ? 1 : 0);
    // An assertion, because the reads below index the first record.
    ASSERT_EQ(d.progress.size(), c.local ? 1u : 0u);
    if (c.local) {
      EXPECT_EQ(d.progress[0].id, 41);
      EXPECT_EQ(d.progress[0].hits, 1);
      // The stamp comes from the frame that notices the collector, one step of 10 ms after t was
      // read.
      EXPECT_NEAR(d.progress[0].ts, t + 10, 1e-6);
      EXPECT_EQ(d.progress[0].player, c.collector);
    }
    EXPECT_EQ(d.scores, c.scores);
    // Counting by oHammerVFX takes in derived types as well, as the letter's flight shows. The
    // exact type is therefore compared separately.
    EXPECT_EQ(d.world.Count(oHammerVFX::StaticType()), c.flies ? 1 : 0);
    if (c.flies) {
      auto* vfx = d.world.First<oHammerVFX>();
      EXPECT_EQ(&vfx->type(), c.flight);
      if (c.flight == plain_flight) {
        // A local flight starts from the time just stamped, t + 10; one from a message keeps the
        // stamp that came with it, t - 100. The letter's flight is left out, as it runs on the
        // device's clock.
        EXPECT_NEAR(vfx->init_timestamp, c.local ? t + 10 : t - 100, 1e-6);
      }
    }
    // A themed hammer's trail goes with it.
    EXPECT_FALSE(d.world.Exists(trail));
  }
}

TEST(Hammers, ThemedHammersWearTheirBoxAndTrail) {
  struct Case {
    const eng::TypeInfo* kind;
    const char* item;
    // As fractions of 255 the three values are 90, 198 and 233; 90 / 255 gives 0.3529.
    double g0;  // green of the first box colour
    int every;
    double y_offset;
    const eng::TypeInfo* hit;
  };
  const Case cases[] = {
      {&oHammer_Kiss::StaticType(), "s_hammer_kiss", 0.35294117647058826, 5, 10,
       &oHammer_Kiss_VFX2::StaticType()},
      {&oHammer_Icecream::StaticType(), "s_hammer_icecream", 0.7764705882352941, 3, -40,
       &oHammer_Icecream_VFX2::StaticType()},
      {&oHammer_lollipop::StaticType(), "s_hammer_lollipop", 0.9137254901960784, 3, 0,
       &oHammer_lollipop_VFX2::StaticType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    OneDevice d;
    auto* h = static_cast<ThemedHammer*>(d.Make(*c.kind));
    EXPECT_EQ(h->spr_idx_box, art::kGiftBox);
    EXPECT_EQ(h->sprite_index, art::kGiftBox);
    EXPECT_EQ(h->vfx_spr_idx_box, art::kFlightBox);
    EXPECT_EQ(h->spr_idx_item, d.world.graphics().FindSprite(c.item));
    // The colours are optional, so they have to be known to exist before the first one is read.
    ASSERT_TRUE(h->item_box_color.has_value());
    EXPECT_EQ((*h->item_box_color)[0].g, c.g0);
    // Only the type is noted on the hammer. The effect itself is made when the flight ends.
    EXPECT_EQ(h->end_extra_vfx, c.hit);
    // The trail is an instance of its own, tied to the hammer by ids in both directions: part_obj
    // leads to it and _snap_obj_id back.
    auto* trail = d.world.Find<oPartEmitter>(h->part_obj);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->frame_interval, c.every);
    EXPECT_EQ(trail->_pe_offset_y, c.y_offset);
    EXPECT_EQ(trail->_snap_obj_id, h->id());
    EXPECT_EQ(trail->_part_total, 1);
  }
}

// The box's orange and yellow take the hammer's colours; the item is drawn
// over it at the same place.
TEST(Hammers, TheBoxIsRecolouredAndTheItemDrawnOverIt) {
  OneDevice d;
  oHammer* h = d.Make(oHammer_Kiss::StaticType(), 300, 200);
  // The frames run while the device was set up have drawn too, so the recorder is emptied before
  // the one frame that counts.
  d.gfx->pieces.clear();
  d.Run(1, 10);
  const std::string box = d.world.graphics().SpriteName(art::kGiftBox);
  const std::string item = d.world.graphics().SpriteName(h->spr_idx_item);
  // Both will point into the recorder's own list, so no further frame may run before the last
  // check. If a sprite is drawn more than once, the last piece is kept.
  const DrawnPiece* drawn_box = nullptr;
  const DrawnPiece* drawn_item = nullptr;
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (p.sprite == box) drawn_box = &p;
    if (p.sprite == item) drawn_item = &p;
  }
  ASSERT_NE(drawn_box, nullptr);
  ASSERT_NE(drawn_item, nullptr);
  // The list must have its three entries before they are read by index.
  ASSERT_EQ(drawn_box->replace.size(), 3u);
  EXPECT_EQ(drawn_box->replace[0].src, eng::MakeColor(255, 204, 0));
  // This is the kiss hammer's first box colour: its green of 90 is the 0.3529 of the table above.
  EXPECT_EQ(drawn_box->replace[0].dst, eng::MakeColor(255, 90, 255));
  EXPECT_EQ(drawn_box->replace[1].src, eng::MakeColor(255, 255, 0));
  EXPECT_EQ(drawn_box->replace[1].dst, eng::MakeColor(255, 200, 255));
  EXPECT_EQ(drawn_box->replace[2].src, eng::kWhite);
  EXPECT_TRUE(drawn_item->replace.empty());
  EXPECT_EQ(drawn_item->x, drawn_box->x);
  EXPECT_EQ(drawn_item->y, drawn_box->y);
}

TEST(Hammers, TheLetterHammerCarriesItsLetterAndAlwaysStoresIt) {
  struct Case {
    const char* name;
    bool scoreboard;
    double letter;
    double collector;
    // Letters 9 to 13 take positions 0 to 4, so 11 gives 11 - 9 = 2. Without a letter it is the
    // last position, 4. Without the scoreboard call it is 0, whatever letter the device holds: 12
    // would otherwise give 3.
    int position;
  };
  const Case cases[] = {
      {"letter 11, taken", true, 11, 0, 2},
      {"letter 13, cleared", true, 13, COLLECTOR_CLEARED, 4},
      {"letter 9, taken by another", true, 9, 1, 0},
      {"no letter", true, KVL_NONE, 0, 4},
      {"no scoreboard", false, 12, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneDevice d;
    d.letter = c.letter;
    // Emptying the call is how the case does without a scoreboard. It has to happen before Make,
    // like the choice of the letter.
    if (!c.scoreboard) d.world.Get<ScoreboardCalls>().GetBossLetter = nullptr;
    auto* h = static_cast<oHammer_BossOutro*>(d.Make(oHammer_BossOutro::StaticType()));
    EXPECT_EQ(h->vfx_type_idx, c.position);
    EXPECT_EQ(h->spr_idx_item, art::kLetters[c.position]);
    EXPECT_EQ(h->item_box_color.has_value(), c.position != 3);
    EXPECT_EQ(h->vfx_anim_time, 2000);
    h->_collector_index = c.collector;
    d.Run(1, 10);
    // The key is the letter again: position 2 gives 11, and the case without a letter stores 13.
    // One entry is expected however the hammer went, a clear and another player's collection
    // included.
    const std::vector<std::pair<int, double>> want = {{9 + c.position, 1}};
    EXPECT_EQ(d.covers, want);
  }
}

// The letter flies in 500 ms of the device's clock to its slot in the
// display; without a display it ends at (0, 0) and lights nothing.
TEST(Hammers, TheLetterFlightEndsInItsSlot) {
  for (bool display : {true, false}) {
    SCOPED_TRACE(display);
    OneDevice d;
    std::vector<int> lit;
    if (display) {
      auto& calls = d.world.Get<LetterDisplayCalls>();
      // Letter 10 is position 1, so its slot lies at x = 100 + 30 × 1 = 130, y = 40.
      calls.SlotPosition = [](int idx) { return std::array<double, 2>{100.0 + 30 * idx, 40}; };
      calls.SetColletionEnabled = [&lit](int idx) { lit.push_back(idx); };
    }
    d.letter = 10;
    oHammer* h = d.Make(oHammer_BossOutro::StaticType(), 450, 300);
    h->_collector_index = 0;
    d.Run(1, 10);
    auto* fly = d.world.First<oHammer_BossOutroVFX>();
    ASSERT_NE(fly, nullptr);
    const eng::InstanceId id = fly->id();
    // The flight gets a frame of its own before the time is taken, so up to 10 ms of it may lie
    // before t0. The 20 ms allowed below cover that.
    d.Run(1, 10);
    const double t0 = d.world.clock().LocalMs();
    double last_x = 0, last_y = 0;
    while (d.world.Exists(id)) {
      // Read only while the flight is known to exist, because the frame that follows may destroy
      // it. What remains after the loop is the place it had in its last frame.
      last_x = fly->letter_x;
      last_y = fly->letter_y;
      // Steps of 1 ms keep that last place close to the end of the flight, within the 5 px
      // allowed.
      d.Run(1, 1);
      // Also bounds the loop: a flight that never ended would otherwise keep the test running for
      // good.
      ASSERT_LT(d.world.clock().LocalMs() - t0, 600);
    }
    EXPECT_NEAR(d.world.clock().LocalMs() - t0, 500, 20);
    EXPECT_NEAR(last_x, display ? 130 : 0, 5);
    EXPECT_NEAR(last_y, display ? 40 : 0, 5);
    // The slot is lit once, at position 1. The list stays empty where there is no display to call.
    EXPECT_EQ(lit, display ? std::vector<int>{1} : std::vector<int>{});
  }
}

// Flights on the bare Field, which fills in no scoreboard calls, so a test that wants a scoreboard
// sets them itself. A flight comes about by destroying a hammer that has a collector.
struct Flights : Field {
  oHammerVFX* Fly(oHammer* h) {
    // Both have to be set before the destruction, which makes the flight out of them.
    h->_collector_index = 1;
    h->destroy_timestamp = g.GameTime();
    g.world.Destroy(h);
    // This is the new flight only if no older one is left, so a caller has to end each flight
    // before the next. The hammer passed in must not be used afterwards.
    return g.world.First<oHammerVFX>();
  }
  oHammer* Hammer(double target, double x = 450, double y = 400) {
    auto* h = g.world.CreateOnLayer<oHammer>(x, y, "Instances");
    h->SetTargetId(target);
    return h;
  }
};

TEST_F(Flights, TheTargetIsFoundOnThisDevice) {
  struct Case {
    const char* name;
    double target;
    double x, y;
    // Whether this one hit is expected to finish the target. It is also true where no target is
    // found.
    bool finishes;
    const char* logged;
  };
  // Where no target is found the flight heads for (450, -100), above the top of the field. An id
  // of 0 is handled as no target, while 99 is searched for and reported as not found.
  const Case cases[] = {
      {"an enemy with one health", 7, 200, 100, true, nullptr},
      {"an enemy with two", 8, 600, 150, false, nullptr},
      {"the start gate", 9, 450, 250, true, nullptr},
      {"nothing of that id", 99, 450, -100, true,
       "oHammer found no oObstacle nor oEnemy with _obj_id=99"},
      {"no target", KVL_NONE, 450, -100, true, "Found oHammer with GetTargetId() == noone"},
      {"none as it travels", 0, 450, -100, true, "Found oHammer with GetTargetId() == noone"},
  };
  g.SetGameTime(1000);
  auto* one = static_cast<oEnemy*>(g.world.Create(oEnemy::StaticType(), 200, 100, 0));
  one->_obj_id = 7;
  // The search covers obstacles as well as enemies, so the body carries the same id as its enemy.
  one->Body()->_obj_id = 7;
  auto* two = static_cast<oEnemy*>(g.world.Create(oEnemy::StaticType(), 600, 150, 0));
  two->_obj_id = 8;
  two->Body()->_obj_id = 8;
  // One hit leaves this enemy with one health, so the flight must not take it for finished.
  two->SetHealth(2);
  auto* gate = g.world.CreateOnLayer<oGate>(450, 250, "Instances");
  gate->_obj_id = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases expect the same line, so without this the earlier one would satisfy the
    // later.
    g.world.log().Clear();
    oHammerVFX* f = Fly(Hammer(c.target));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dst_x, c.x);
    EXPECT_EQ(f->dst_y, c.y);
    EXPECT_EQ(f->dst_destroyed, c.finishes);
    EXPECT_EQ(f->init_timestamp, g.GameTime());
    if (c.logged) {
      EXPECT_TRUE(g.world.log().Contains(c.logged));
    }
    g.world.Destroy(f);
  }
}

// The item backs away a little, then reaches its target about 500 ms after
// the collection; it follows a moving target, and with a scoreboard and no
// target it heads for the focal object.
TEST_F(Flights, TheFlightFollowsItsTargetOnTheGameClock) {
  struct Case {
    const char* name;
    bool target;
    bool scoreboard;
    double start_late;  // ms of game time already passed at the collection
  };
  const Case cases[] = {
      {"a moving enemy", true, false, 0},
      {"a moving enemy, the message 350 ms late", true, false, 350},
      {"the focal object", false, true, 0},
      {"nothing: up and off the field", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case makes an enemy with the id 7. One left from the case before could be found in its
    // place.
    for (eng::Instance* i : g.world.All(oEnemy::StaticType())) g.world.Destroy(i);
    g.SetGameTime(5000);
    auto* e = static_cast<oEnemy*>(g.world.Create(oEnemy::StaticType(), 200, 100, 0));
    e->_obj_id = 7;
    e->SetHealth(3);
    auto& sb = g.world.Get<ScoreboardCalls>();
    // A filled GameEnded call is what tells the flight that there is a scoreboard. The lambda is
    // wrapped in std::function so that both branches of the choice have one type.
    sb.GameEnded = c.scoreboard ? std::function<bool()>([] { return false; }) : nullptr;
    // Set in every case, also in the last one, where it must have no effect because GameEnded is
    // empty.
    sb.WaveFocalInst = [e] { return e->id(); };
    oHammer* h = Hammer(c.target ? 7 : KVL_NONE);
    h->_collector_index = 1;
    // A message that took 350 ms is imitated by putting the collection that far back, so the
    // flight is made when most of its time has passed.
    h->destroy_timestamp = g.GameTime() - c.start_late;
    const double t = h->destroy_timestamp;
    g.world.Destroy(h);
    auto* f = g.world.First<oHammerVFX>();
    ASSERT_NE(f, nullptr);
    const eng::InstanceId id = f->id();
    bool backed = false;
    double ended = -1, fx = 0, fy = 0;
    // Gives up 1500 ms after the collection. ended then keeps its -1, and the checks below fail.
    while (g.GameTime() < t + 1500) {
      // 1 px per frame of 10 ms, so the enemy moves about 49 px during a full flight.
      e->SnapTo(e->x + 1, e->y);  // the enemy walks right
      g.world.RunFrame(0.01);
      if (!g.world.Exists(id)) {
        ended = g.GameTime();
        break;
      }
      fx = f->x;
      fy = f->y;
      // The hammer was at y = 400 and its goal lies higher up, so a larger y can only come from
      // the backing away.
      if (fy > 400) backed = true;
    }
    if (c.target || c.scoreboard) {
      // Counted from the collection and not from the flight's creation: 350 ms late, the flight is
      // visible for only about 140 ms. The place is checked against 32 px plus the half diagonal
      // of the box, 24 × 1.414 = 33.9, and 1 px more.
      EXPECT_NEAR(ended - t, 490, 40);
      // Within 32 px of its 48 px box.
      EXPECT_LT(std::hypot(fx - e->x, fy - e->y), 32 + 24 * std::sqrt(2.0) + 1);
    } else {
      EXPECT_GT(ended, 0);
      EXPECT_LT(fy, 0);
    }
    // A late flight starts beyond the part in which it backs away, so that part is never seen.
    EXPECT_EQ(backed, c.start_late == 0);
    EXPECT_TRUE(g.world.Exists(e->id()));  // the host takes enemies through its damage
    sb.GameEnded = nullptr;
  }
}

TEST_F(Flights, AThemedFlightLeavesItsHitEffect) {
  struct Case {
    const eng::TypeInfo* hammer;
    const eng::TypeInfo* hit;
    int sprite;
  };
  const Case cases[] = {
      {&oHammer_Kiss::StaticType(), &oHammer_Kiss_VFX2::StaticType(), art::kFlightBox},
      {&oHammer_Icecream::StaticType(), &oHammer_Icecream_VFX2::StaticType(), art::kFlightBox},
      {&oHammer_lollipop::StaticType(), &oHammer_lollipop_VFX2::StaticType(), art::kFlightBox},
      {&oHammer::StaticType(), nullptr, art::kBoxOpening},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hammer->name);
    g.SetGameTime(g.GameTime() + 100);
    auto* h = static_cast<oHammer*>(g.world.CreateOnLayer(*c.hammer, 450, 300, "Instances"));
    oHammerVFX* f = Fly(h);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->spr_idx_box, c.sprite);
    // Twice the length of a flight, so it is over and has left its effect, if it has one.
    RunUntil(g.GameTime() + 1000);
    EXPECT_EQ(g.world.Count(oHammerVFX::StaticType()), 0);
    if (!c.hit) continue;
    // Makes sure that there is an effect before its id is read through First.
    ASSERT_EQ(g.world.Count(*c.hit), 1);
    // Its emitter comes after 500 ms of the device's clock; all goes after 2000.
    const eng::InstanceId hit = g.world.First(*c.hit)->id();
    g.world.RunFrame(0.6);
    EXPECT_EQ(g.world.Count(oPartEmitter::StaticType()), 1);
    // 600 + 1500 = 2100 ms, which is past the 2000 even without the time the effect had before.
    g.world.RunFrame(1.5);
    // One more short frame for the removal of the effect and its emitter to be carried out.
    g.world.RunFrame(0.01);
    EXPECT_FALSE(g.world.Exists(hit));
    EXPECT_EQ(g.world.Count(oPartEmitter::StaticType()), 0);
  }
}

}  // namespace
