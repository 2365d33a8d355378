/*
 * Drives emitters, the mix-in that creates them and two widgets that use particles, one frame at a
 * time, and checks them by counting live particles and instances. Each test builds its own
 * EffectsWorld, changes an emitter's fields between its creation and the next Run, and reads the
 * result from the particle system. The order matters, because an emitter bursts in its first frame
 * and so must be set up before that frame. Emitters destroy themselves when they are done, so
 * tests that outlive one keep its id and ask the world whether it still exists.
 */
#include "widgets/oPartEmitter.h"

#include <gtest/gtest.h>

#include <map>

#include "core/kvle_events.h"
#include "support/effects_world.h"
#include "widgets/oBossKeyVFX.h"
#include "widgets/oPartEffectInterface.h"
#include "widgets/oSticker_display.h"
#include "widgets/oUI_ParticleCtrl.h"

namespace {

// Frames (counted from the emitter's first) in which particles appeared, and
// the frame in which the emitter was gone.
struct Timeline {
  // A frame number is listed when the live count rose during that frame.
  std::vector<int> bursts;
  // Stays -1 if the emitter was still there when the frame limit ran out, which no expected end
  // matches.
  int ended = -1;
};

// Copies the id and the system number before the first frame, since the pointer must not be used
// once the emitter has ended itself. The count is compared before and after each frame, and the
// frame in which the emitter goes is still checked for a burst.
Timeline Watch(EffectsWorld& w, oPartEmitter* e, int limit = 100) {
  Timeline t;
  const eng::InstanceId id = e->id();
  const int sys = e->_part_sys;
  for (int frame = 0; frame < limit; ++frame) {
    const int before = w.ps().Count(sys);
    w.Run();
    if (w.ps().Count(sys) > before) t.bursts.push_back(frame);
    if (!w.world.Exists(id)) {
      t.ended = frame;
      break;
    }
  }
  return t;
}

TEST(PartEmitter, BurstsFromItsFirstFrameEveryIntervalAndEndsAfterItsMaximum) {
  struct Case {
    int interval, max;
    std::vector<int> bursts;
    int ended;
  };
  // Bursts fall on the multiples of the interval up to and including the maximum, and the emitter
  // is gone one frame after the maximum. With interval 3 and maximum 10 that gives frames 0, 3, 6
  // and 9, then the end in frame 11.
  const Case cases[] = {
      {5, 5, {0, 5}, 6},
      {5, 0, {0}, 1},
      {1, 3, {0, 1, 2, 3}, 4},
      {3, 10, {0, 3, 6, 9}, 11},
      {4, 3, {0}, 4},
      // An interval below 1 counts as 1 instead of dividing by zero.
      {0, 2, {0, 1, 2}, 3},
      {-3, 1, {0, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.interval) + " / " + std::to_string(c.max));
    EffectsWorld w;
    auto* e = w.world.Create<oPartEmitter>(100, 100);
    e->frame_interval = c.interval;
    e->frame_max = c.max;
    // Two particles per burst make the total below exact: interval 3 and maximum 10 give 4 bursts
    // and so 8 particles, all still alive when the emitter has gone.
    e->_part_total = 2;
    const Timeline t = Watch(w, e);
    EXPECT_EQ(t.bursts, c.bursts);
    EXPECT_EQ(t.ended, c.ended);
    EXPECT_EQ(w.ps().Count(w.fn().app_ps1), 2 * static_cast<int>(c.bursts.size()));
    EXPECT_EQ(w.ps().EmitterCount(w.fn().app_ps1), 0) << "its handle went with it";
  }
}

TEST(PartEmitter, DefaultsBurstTwentyLimeAtItsFramesZeroAndFive) {
  EffectsWorld w;
  auto* e = w.world.Create<oPartEmitter>(300, 200);
  const eng::InstanceId id = e->id();
  EXPECT_EQ(e->_pe, KVL_NONE) << "the handle comes with the first burst";
  w.Run();
  // An assertion, because the loop below dereferences the list of living particles.
  ASSERT_EQ(w.CountOf(w.fn().app_ps1, PT_BURST_LIME), 20);
  for (const eng::Particle& p : *w.ps().Living(w.fn().app_ps1)) {
    EXPECT_NEAR(p.x, 300, 30);  // 60 x 20 around its place
    EXPECT_NEAR(p.y, 200, 10);
  }
  // Runs frames 1 to 5. The second burst comes in frame 5, which is also the maximum, so the
  // emitter is still there afterwards and goes in the next frame.
  w.Run(5);
  EXPECT_EQ(w.CountOf(w.fn().app_ps1, PT_BURST_LIME), 40);
  EXPECT_TRUE(w.world.Exists(id));
  w.Run();
  EXPECT_FALSE(w.world.Exists(id)) << "ends in its frame 6";
}

TEST(PartEmitter, PicksEachPositionOfItsListAlike) {
  EffectsWorld w;
  auto* e = w.world.Create<oPartEmitter>(0, 0);
  // A type listed more than once is drawn more often: three entries against one give odds of 3 to
  // 1.
  e->_pts = {PT_KISS_HIT, PT_KISS_HIT, PT_KISS_HIT, PT_KISS_HIT_ALT};
  e->frame_max = 0;
  e->_part_total = 4000;
  w.Run();
  const int a = w.CountOf(w.fn().app_ps1, PT_KISS_HIT);
  const int b = w.CountOf(w.fn().app_ps1, PT_KISS_HIT_ALT);
  EXPECT_EQ(a + b, 4000);
  // About 3000 against 1000 are expected. The tolerance lets the first count run from roughly 2919
  // to 3069, wide enough for chance but far from an even split between the two types.
  EXPECT_NEAR(double(a) / b, 3.0, 0.3);
}

TEST(PartEmitter, MakesItsHandleOnTheSystemItHasAtItsFirstBurst) {
  EffectsWorld w;
  auto* e = w.world.Create<oPartEmitter>(0, 0);
  e->_part_sys = w.fn().ui_ps;  // changed right after creation
  e->frame_max = 0;
  w.Run();
  EXPECT_EQ(w.ps().Count(w.fn().ui_ps), 20);
  EXPECT_EQ(w.ps().Count(w.fn().app_ps1), 0);
}

TEST(PartEmitter, SlipsInTheListOrAMissingSystemEmitNothing) {
  struct Case {
    const char* name;
    std::vector<int> pts;
    bool destroy_systems;
    int expected;
  };
  // An unusable index uses up its draw without emitting. In the mixed list about half of the 2000
  // draws hit the good type, hence 1000 with a margin of 100 for chance.
  const Case cases[] = {
      {"index past the table", {64, 200}, false, 0},
      {"negative index", {-1}, false, 0},
      {"one good index among slips", {64, PT_BURST_PINK}, false, 1000},
      {"empty list", {}, false, 0},
      {"systems gone", {PT_BURST_PINK}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsWorld w(5);
    // Read before the systems may be destroyed below, so that the count asks about the same number
    // in every case.
    const int sys = w.fn().app_ps1;
    auto* e = w.world.Create<oPartEmitter>(0, 0);
    e->_pts = c.pts;
    e->_part_total = 2000;
    e->frame_max = 0;
    if (c.destroy_systems) kvl_particles_destroy();
    w.Run(2);
    EXPECT_NEAR(w.ps().Count(sys), c.expected, 100);
  }
}

TEST(PartEmitter, FollowsItsInstanceAndStaysWhereItWasWhenThatGoes) {
  EffectsWorld w;
  // Lives for 1000 frames and has an empty list, so it adds no particles of its own to those
  // counted at the end.
  auto* target = w.world.Create<oPartEmitter>(50, 60);  // any instance will do
  target->frame_max = 1000;
  target->_pts = {};
  auto* e = w.world.Create<oPartEmitter>(0, 0);
  e->_snap_obj_id = target->id();
  e->_pe_offset_x = 10;
  // With no width or height there is no scatter, so each particle's x is exactly the followed x
  // plus the offset.
  e->_pe_w = e->_pe_h = 0;
  e->_part_total = 1;
  e->frame_interval = 1;
  e->frame_max = 100;
  e->_pts = {PT_SPARKLE};  // speed 0: stays where it is made
  w.Run();
  target->x = 200;
  w.Run();
  w.world.Destroy(target);
  w.Run();
  std::vector<double> xs;
  for (const eng::Particle& p : *w.ps().Living(w.fn().app_ps1)) xs.push_back(p.x);
  // The first burst is at 50 + 10, the second at 200 + 10 after the move, and the third stays at
  // 210 because the target is gone by then.
  EXPECT_EQ(xs, (std::vector<double>{60, 210, 210}));
}

TEST(PartEmitter, TypeListsGoOnlyToEmitters) {
  EffectsWorld w;
  eng::Instance* e = create_effect_with_types(oPartEmitter::StaticType(), 0, 0, 0, {PT_BURST_BLUE});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(static_cast<oPartEmitter*>(e)->_pts, std::vector<int>{PT_BURST_BLUE});
  // The list is dropped for a type that is no emitter, but the effect itself must still be
  // created.
  eng::Instance* key = create_effect_with_types(oBossKeyVFX::StaticType(), 0, 0, 0, {1, 2});
  EXPECT_NE(key, nullptr);
}

// A host of the mix-in that is no widget.
struct Host : oPartEffectInterface {};

TEST(PartEffectInterface, MakesEmittersAtTheCentreOrAPointAndClearsThem) {
  EffectsWorld w;
  // The camera's size sets the default place: 750 / 2 = 375 and 414 / 2 = 207.
  w.cam->current_width = 750;
  w.cam->current_height = 414;
  Host h;
  // After the system and the types come the interval, the maximum, the number per burst, the area
  // and the offset. The optional last two are the position.
  h.create_particle_object(w.fn().ui_ps, {PT_SPARKLE}, 5, 99999999, 1, 80, 80, 0, 0);
  h.create_particle_object(w.fn().app_ps0, {PT_COLLECT_RISE}, 3, 10, 2, 10, 10, 4, 5, 20.0, 30.0);
  h.create_particle_object(w.fn().app_ps0, {PT_COLLECT_RISE}, 3, 10, 2, 10, 10, 4, 5, 20.0);
  ASSERT_EQ(h.partObj_idx, 3);
  auto* a = w.world.Find<oPartEmitter>(h.partObjArray[0]);
  auto* b = w.world.Find<oPartEmitter>(h.partObjArray[1]);
  auto* c = w.world.Find<oPartEmitter>(h.partObjArray[2]);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->x, 375);
  EXPECT_EQ(a->y, 207);
  EXPECT_EQ(a->depth, -1000);
  EXPECT_EQ(a->_part_sys, w.fn().ui_ps);
  EXPECT_EQ(a->frame_max, 99999999);
  EXPECT_EQ(a->_snap_obj_id, eng::kNoInstance);
  EXPECT_EQ(b->x, 20);
  EXPECT_EQ(b->y, 30);
  EXPECT_EQ(b->_part_total, 2);
  EXPECT_EQ(b->_pe_offset_y, 5);
  EXPECT_EQ(c->x, 375) << "a position needs both coordinates";
  // The host still holds this emitter's id, so clearing has to cope with an entry whose instance
  // no longer exists.
  w.world.Destroy(b);  // ended by itself
  h.clearParticleObj();
  EXPECT_EQ(h.partObj_idx, 0);
  EXPECT_TRUE(h.partObjArray.empty());
  EXPECT_EQ(w.world.Count(oPartEmitter::StaticType()), 0);
}

TEST(UIParticleCtrl, SwitchingOffAndOnNeverLeavesTwoSets) {
  EffectsWorld w;
  auto* ctrl = w.world.Create<oUI_ParticleCtrl>(0, 0);
  int made = 0;
  // Called with the controller as host each time a set is to be made, so the counter tells a fresh
  // set from one that was kept.
  ctrl->CreateCustomParticleObjs = [&](oPartEffectInterface& host) {
    ++made;
    host.create_particle_object(particles_fn().ui_ps, {PT_CELEBRATION_PINK}, 5, 99999999, 1, 800,
                                300, 0, 0);
  };
  auto emitters = [&] { return w.world.Count(oPartEmitter::StaticType()); };
  EXPECT_TRUE(ctrl->display_only);
  ui_element_toggle_active(*ctrl, true);
  w.Run(40);  // slides in over 0.5 s
  ASSERT_EQ(ctrl->state, UI_STATE_ACTIVE);
  EXPECT_EQ(emitters(), 1);
  // Off and on before the next update: nothing happens at all.
  ui_element_toggle_active(*ctrl, false);
  ui_element_toggle_active(*ctrl, true);
  w.Run();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(emitters(), 1);
  // Off, then back on while it fades: a fresh set instead of a second.
  ui_element_toggle_active(*ctrl, false);
  w.Run();
  // The set goes in the first frame of fading, not at its end, so that switching back on has to
  // make a new one.
  EXPECT_EQ(emitters(), 0);
  ui_element_toggle_active(*ctrl, true);
  w.Run();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(emitters(), 1);
  // Hidden while still sliding in: no set was ever made.
  ui_element_toggle_active(*ctrl, false);
  w.Run(20);
  ui_element_toggle_active(*ctrl, true);
  w.Run(2);
  ui_element_toggle_active(*ctrl, false);
  w.Run(2);
  EXPECT_EQ(ctrl->state, UI_STATE_HIDDEN);
  EXPECT_EQ(emitters(), 0);
  EXPECT_EQ(made, 2);
}

TEST(StickerDisplay, ConfettiOnEveryEntryIntoActiveAlsoBackFromFading) {
  EffectsWorld w;
  auto* s = w.world.Create<oSticker_display>(0, 0);
  auto confetti = [&] { return w.CountOf(w.fn().ui_ps, PT_CONFETTI); };
  ui_element_toggle_active(*s, true);
  while (s->state != UI_STATE_ACTIVE) w.Run();
  EXPECT_EQ(confetti(), 0) << "not while it slides in";
  // The burst comes one frame after the state has become active, so one more frame is needed
  // before counting.
  w.Run();
  EXPECT_EQ(confetti(), 15);
  ui_element_toggle_active(*s, false);
  w.Run();
  ui_element_toggle_active(*s, true);
  w.Run();
  // The first 15 are still alive, so a second burst of 15 makes 30.
  EXPECT_EQ(confetti(), 30);
}

}  // namespace
