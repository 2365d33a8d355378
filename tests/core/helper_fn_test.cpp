/*
 * Checks the small helpers for flat key-value arrays, guarded arrays, containers, numbers, texts,
 * types, dates and start-up globals against fixed results. Many tests walk a local table of cases
 * and compare the text form of a value, so one string covers both content and order. Tests that
 * need instances, the log, a clock or the globals build a World and enter its Scope first, because
 * the helpers are not handed a world and must find the current one. Two registered types, a parent
 * and its child, serve wherever a live instance or a type relation is needed.
 */
#include "core/helper_fn.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/datetime_utils.h"
#include "core/init.h"
#include "core/kvl_array_map.h"
#include "core/rooms.h"
#include "ui/ui_element_fn.h"

namespace {

using eng::Value;

// Takes the list by value and moves it into the new array, so passing a stored list, as the
// Replace test does, copies it and leaves the original as it was.
Value Arr(eng::Array items) {
  return Value::NewArray(std::move(items));
}

std::string Str(const Value& v) {
  return v.ToString();
}

class oHelperBase : public eng::Instance {
  ENG_OBJECT(oHelperBase, eng::Instance)
};
class oHelperChild : public oHelperBase {
  ENG_OBJECT(oHelperChild, oHelperBase)
};
ENG_REGISTER(oHelperBase);
ENG_REGISTER(oHelperChild);

TEST(ArrayMap, FindAndContains) {
  struct Case {
    Value map;
    Value key;
    Value def;
    std::string want;
  };
  // Keys sit at even indexes, each followed by its value. An undefined map is treated like an
  // empty one, so both give the default 7.
  const Case cases[] = {
      {Arr({1, "a", 2}), 2, 0, "0"},  // key without value slot
      {Arr({1, "a", 2}), 1, 0, "a"},
      {Arr({1, "a", 1, "b"}), 1, {}, "a"},  // first wins
      {Arr({"x", 1, 1, 2}), 1, {}, "2"},    // values are not keys
      {Arr({}), 1, 7, "7"},
      {Value(), 1, 7, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.map) + " key " + Str(c.key));
    EXPECT_EQ(Str(array_map_find_value(c.map, c.key, c.def)), c.want);
  }
  // The result is an index into the flat array, not a pair number: the 1 at index 1 is a value and
  // is passed over, the 1 at index 2 is the key.
  EXPECT_EQ(array_map_find_key_index(Arr({"x", 1, 1, 2}), 1), 2);
  // A last key with no value slot does not count as found.
  EXPECT_EQ(array_map_find_key_index(Arr({1}), 1), -1);
  EXPECT_FALSE(array_map_contains_key(Arr({"x", 1}), 1));
  // Size counts whole pairs, so three items make one pair and the dangling third is left out.
  EXPECT_EQ(array_map_size(Arr({1, 2, 3})), 1);
  EXPECT_EQ(array_map_size(Value()), 0);
}

TEST(ArrayMap, Replace) {
  struct Case {
    eng::Array start;
    Value key, value;
    bool create;
    bool want_result;
    std::string want;
  };
  // The result tells whether the key already had a value, not whether the array changed: adding
  // 3,9 to [1,"a"] returns false although the pair is appended.
  const Case cases[] = {
      {{1, "a"}, 3, 9, true, false, "[ 1,\"a\",3,9 ]"},
      {{1, "a"}, 1, 5, true, true, "[ 1,5 ]"},
      {{1, "a"}, 3, 9, false, false, "[ 1,\"a\" ]"},
      // A dangling key is completed, or kept last, so later pairs stay aligned.
      {{1, "a", 2}, 2, 9, true, false, "[ 1,\"a\",2,9 ]"},
      {{1, "a", 2}, 3, 9, true, false, "[ 1,\"a\",3,9,2 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(Arr(c.start)) + " key " + Str(c.key));
    // The replacement edits the array in place, so every case works on its own copy of the start
    // list.
    Value m = Arr(c.start);
    EXPECT_EQ(array_map_replace(m, c.key, c.value, c.create), c.want_result);
    EXPECT_EQ(Str(m), c.want);
    // Without create the missing key stays missing, so there is nothing to look up.
    if (c.create) {
      EXPECT_EQ(array_map_find_value(m, c.key), c.value);
    }
  }
  EXPECT_FALSE(array_map_replace(Value(), 1, 2));
}

TEST(Arrays, GuardedOperations) {
  Value a = Arr({5});
  // Reading past the end grows the array: index 3 in a one-item array leaves four items, the new
  // ones 0. A read can therefore change the caller's array.
  EXPECT_EQ(Str(get_array_value(a, 3, 0)), "0");
  EXPECT_EQ(Str(a), "[ 5,0,0,0 ]");
  EXPECT_EQ(Str(get_array_value(a, 0, 1)), "5");
  // Without an array the result is undefined, not the default. A negative index does give the
  // default, and the array does not grow.
  EXPECT_TRUE(get_array_value(Value(), 0, 1).IsUndefined());
  EXPECT_EQ(Str(get_array_value(a, -1, 1)), "1");
  EXPECT_EQ(Str(a), "[ 5,0,0,0 ]");

  Value old = Arr({1, 2});
  // With 0 as the second argument the old array is left alone and a new one comes back; with 2 the
  // same array is cut to one item. Callers have to keep using the returned value.
  Value fresh = set_array_size(old, 0, 3);
  EXPECT_NE(fresh.AsArray(), old.AsArray());
  EXPECT_EQ(Str(old), "[ 1,2 ]");
  EXPECT_EQ(Str(fresh), "[ 0,0,0 ]");
  Value same = set_array_size(old, 2, 1);
  EXPECT_EQ(same.AsArray(), old.AsArray());
  EXPECT_EQ(Str(old), "[ 1 ]");

  EXPECT_EQ(get_array_size(Value("text")), 0);
  EXPECT_EQ(find_array_index(Arr({1, 2, 2}), 2), 1);
  EXPECT_EQ(find_array_index(Value(), 2), -1);
  Value b = Arr({1});
  EXPECT_TRUE(array_push_if_not_found(b, 2));
  EXPECT_FALSE(array_push_if_not_found(b, 1));
  EXPECT_TRUE(array_delete_if_found(b, 1));
  EXPECT_FALSE(array_delete_if_found(b, 1));
  EXPECT_EQ(Str(b), "[ 2 ]");
}

TEST(Containers, ListsAndMaps) {
  std::vector<int> list{1};
  EXPECT_TRUE(list_add_if_not_found(list, 2));
  EXPECT_FALSE(list_add_if_not_found(list, 1));
  EXPECT_TRUE(list_delete_if_found(list, 1));
  EXPECT_FALSE(list_delete_if_found(list, 1));
  EXPECT_EQ(list, std::vector<int>{2});

  // A value that is no list gives the none number rather than an empty array.
  EXPECT_EQ(list_to_array(Value(3)).AsNumber(), eng::kNone);
  Value m = Value::NewMap();
  m.Set("a", 1);
  Value c = map_clone(m);
  c.Set("a", 2);
  EXPECT_EQ(m.Get("a").AsNumber(), 1);
  EXPECT_EQ(map_clone(Value()).Size(), 0u);
  EXPECT_TRUE(container_exists(m, Value::Kind::kMap));
  EXPECT_FALSE(container_exists(Value(), Value::Kind::kMap));
  container_destroy(m, Value::Kind::kMap);
  EXPECT_FALSE(container_exists(m, Value::Kind::kMap));

  eng::World w;
  eng::World::Scope s(w);
  // The helper destroys the instances but does not empty the list, so the two ids remain and no
  // longer lead to live objects.
  std::vector<eng::InstanceId> ids{w.Create<oHelperBase>()->id(), w.Create<oHelperBase>()->id()};
  list_destroy_elements(ids);
  EXPECT_EQ(w.Count(oHelperBase::StaticType()), 0);
  EXPECT_EQ(ids.size(), 2u);
}

TEST(Numbers, AnglesColoursAndTexts) {
  struct AngleCase {
    double degrees, steps;
  };
  // A full turn is 256 steps: 45 * 256 / 360 = 32, and 359 gives 255.29, which becomes 255.
  // Nothing wraps, so 360 stays 256 and -90 stays -64.
  const AngleCase angles[] = {{0, 0}, {359, 255}, {360, 256}, {-90, -64}, {45, 32}};
  for (const AngleCase& c : angles) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(angle256(c.degrees), c.steps);
  }
  // 100 degrees is 71.1 steps, kept as 71; that is 99.84 degrees on the way back, which rounds to
  // 100.
  EXPECT_EQ(angle360(angle256(100)), 100);
  EXPECT_EQ(angle360(angle256(0.6)), 0);  // snapped to the 256-step grid
  EXPECT_EQ(clamp01(-1), 0);
  EXPECT_EQ(clamp01(0.25), 0.25);
  EXPECT_EQ(clamp01(3), 1);
  EXPECT_EQ(iff(true, 1, 2), 1);
  EXPECT_EQ(iff<std::string>(false, "a", "b"), "b");

  struct ColourCase {
    double h, s, v;
    std::uint32_t want;
  };
  // Hue is in degrees, the other two in percent, and the result is packed as 0xRRGGBB. At value 50
  // a channel is 127.5, rounded up to 128, hence 0x80 in red and green.
  const ColourCase colours[] = {
      {0, 100, 100, 0xFF0000}, {120, 100, 100, 0x00FF00}, {240, 100, 100, 0x0000FF},
      {0, 0, 100, 0xFFFFFF},   {0, 0, 0, 0x000000},       {60, 100, 50, 0x808000},
  };
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.s) + "," + std::to_string(c.v));
    EXPECT_EQ(make_color_hsv_percent(c.h, c.s, c.v), c.want);
  }

  // Padding fills up to the width but does not cut: four digits in a width of three stay whole.
  EXPECT_EQ(string_padded(7, 3, '0'), "007");
  EXPECT_EQ(string_padded(1234, 3, '0'), "1234");
  EXPECT_EQ(string_from_coord(3, 0.5), "(3, 0.50)");
  EXPECT_EQ(replace_string_from_array_value("{0}/{1}", Arr({3, 9})), "3/9");
  EXPECT_EQ(replace_string_from_array_value("{0}{0}", Arr({"ab"})), "abab");
  // Without an array the placeholders are left in the text.
  EXPECT_EQ(replace_string_from_array_value("{0}", Value()), "{0}");
}

TEST(Types, ObjectIsA) {
  eng::World w;
  eng::World::Scope s(w);
  auto* child = w.Create<oHelperChild>();
  // The first argument may be an instance, an id or a type. The test goes up the ancestry only: a
  // child is a parent, a parent is not a child.
  EXPECT_TRUE(object_is_a(child, oHelperBase::StaticType()));
  EXPECT_TRUE(object_is_a(child->id(), oHelperChild::StaticType()));
  EXPECT_FALSE(object_is_a(oHelperBase::StaticType(), oHelperChild::StaticType()));
  EXPECT_FALSE(object_is_a(eng::kNoInstance, oHelperBase::StaticType()));
}

TEST(PlayField, PointInScreenRect) {
  struct Case {
    double x, y;
    bool inside;
  };
  // The limits themselves are inside: x = 1000 passes and 1000.5 does not, y = -100 passes and
  // -100.5 does not.
  const Case cases[] = {{-100, -100, true},
                        {1000, 620, true},
                        {1000.5, 0, false},
                        {0, -100.5, false},
                        {450, 260, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(point_in_screen_rect(c.x, c.y), c.inside);
  }
  // With the last two arguments at 0 the reach beyond the screen is gone, so even x = -1 is
  // outside.
  EXPECT_FALSE(point_in_screen_rect(-1, 0, 0, 0));
}

TEST(RunObjectEventSafe, CatchesAndLogsThreeLines) {
  eng::World w;
  eng::World::Scope s(w);
  auto* host = w.Create<oHelperBase>();
  const eng::TypeInfo& t = oHelperChild::StaticType();
  eng::Instance* seen = nullptr;
  w.RunAs(host, [&] {
    run_object_event_safe(&t, ev_step, ev_step_begin, [&] { seen = w.self(); });
    // The throw happens while the current instance is null, so the check after it shows that
    // unwinding brings the host back as self.
    run_object_event_safe(&t, ev_step, ev_step_begin,
                          [&] { w.RunAs(nullptr, [] { throw std::runtime_error("boom"); }); });
    EXPECT_EQ(w.self(), host);
  });
  EXPECT_EQ(seen, host);
  const auto& lines = w.log().lines();
  // The first call succeeded and logged nothing; the three lines come from the failed one: the
  // event numbers with the type, the message, and a separator.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Failed to perform 3#1 for oHelperChild(" + std::to_string(t.index) + ")");
  EXPECT_EQ(lines[1], "boom");
  EXPECT_EQ(lines[2], "-------");
  // With no type there is no log entry, yet a thrown int, which is no std::exception, is still
  // held back.
  run_object_event_safe(nullptr, ev_step, 0, [] { throw 1; });
  EXPECT_EQ(w.log().lines().size(), 3u);
}

TEST(Datetime, CalendarSeconds) {
  eng::World w;
  eng::World::Scope s(w);
  const double day2 = eng::SecondsFromCivil({2020, 1, 2, 0, 0, 0});
  // One day is 86400 seconds, so the count starts at 2020-01-01 00:00. Fractions round to the
  // nearest second, and the none number passes through in both directions.
  EXPECT_EQ(datetime_to_secs_since_ruq_epoch(day2), 86400);
  EXPECT_EQ(datetime_to_secs_since_ruq_epoch(day2 + 0.6), 86401);
  EXPECT_EQ(datetime_to_secs_since_ruq_epoch(eng::kNone), eng::kNone);
  EXPECT_EQ(datetime_from_secs_since_ruq_epoch(-1), eng::kNone);
  EXPECT_EQ(datetime_from_secs_since_ruq_epoch(eng::kNone), eng::kNone);
  EXPECT_EQ(datetime_from_secs_since_ruq_epoch(86400), day2);
  // Year and time of day do not matter to the comparison: 5 March 2021 and 5 March 2022 count as
  // the same day.
  EXPECT_FALSE(date_day_changed(eng::SecondsFromCivil({2021, 3, 5, 1, 0, 0}),
                                eng::SecondsFromCivil({2022, 3, 5, 23, 0, 0})));
  EXPECT_TRUE(date_day_changed(day2, day2 + 86400));
}

TEST(Datetime, TomorrowFollowsTheLocalCalendar) {
  struct Case {
    eng::CivilTime now;
    int utc_offset;
    eng::CivilTime want;
  };
  const Case cases[] = {
      {{2025, 12, 31, 18, 30, 0}, 0, {2026, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 10, 0, 0}, 3600, {2024, 2, 29, 0, 0, 0}},
      {{2024, 12, 31, 23, 59, 59}, -7200, {2025, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now.year) + "-" + std::to_string(c.now.month));
    // The offset is subtracted first and added again by the clock: for local 10:00 at offset 3600
    // the wall time is 09:00. It has to be set before the clock is moved into the world options.
    auto clock = std::make_unique<eng::ManualClock>(0, c.utc_offset);
    // Wall time whose local reading is `now`.
    clock->SetWallMs(
        static_cast<std::int64_t>((eng::SecondsFromCivil(c.now) - c.utc_offset) * 1000));
    eng::WorldOptions o;
    o.clock = std::move(clock);
    eng::World w(std::move(o));
    eng::World::Scope s(w);
    EXPECT_EQ(date_current_datetime(), eng::SecondsFromCivil(c.now));
    EXPECT_EQ(date_tomorrow_datetime(), eng::SecondsFromCivil(c.want));
    // With false the time of day is kept: 31 December 18:30 gives 1 January 18:30 instead of
    // midnight.
    EXPECT_EQ(date_tomorrow_datetime(false), eng::SecondsFromCivil(c.now) + 86400);
  }
}

TEST(Init, GlobalsAndRoomClasses) {
  eng::World w;
  eng::World::Scope s(w);
  // Spoils a value first, so the later check for 1 proves that init_globals resets globals which
  // already exist.
  ruq_globals().display_scale = 3;
  init_globals();
  const RuqGlobals& g = w.Get<RuqGlobals>();
  EXPECT_EQ(g.ruq_path_color, 0x88BEC8u);
  EXPECT_EQ(g.player_colors[1], 0x1BC300u);
  EXPECT_EQ(g.player_colors[3], 0xFF00C6u);
  EXPECT_EQ(g.display_scale, 1);
  EXPECT_EQ(g.vs_mode, 0);
  EXPECT_EQ(ui_surface(), (std::vector<int>{eng::kNoSurface, eng::kNoSurface, eng::kNoSurface}));

  struct Case {
    int room;
    bool menu, lobby;
  };
  // In these cases a lobby room is a menu room too, but not the reverse: Privacy and Setting_ads
  // are menu rooms outside the lobby.
  const Case cases[] = {
      {Game, false, false},     {Kavel, false, false},  {Init, false, false},
      {Overlays, false, false}, {Privacy, true, false}, {Setting_ads, true, false},
      {Lobby, true, true},      {Cover, true, true},    {Coop_wait, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(is_room_menu_room(c.room), c.menu);
    EXPECT_EQ(is_room_lobby_room(c.room), c.lobby);
  }
}

}  // namespace
