/*
 * Checks twerp, which takes a curve type, a start, an end and a position, against tables of
 * expected values. One pass covers the listed curves at five positions; the later tests look at
 * exact midpoints, the two optional arguments, types out of range and positions outside 0 to 1.
 * Rounded results get a small tolerance, while points that a curve must hit exactly are compared
 * with EXPECT_EQ.
 */
#include "core/twerp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Expected values were worked out apart from this code (high-precision
// arithmetic on the curve formulas), from 10 to 30 at these progress points.
constexpr double kPoints[] = {0, 0.2, 0.5, 0.7, 1};

// expected[i] belongs to kPoints[i], so a further point needs a further column in the whole table
// and a longer loop in the test that reads it.
struct CurveCase {
  int type;
  double expected[5];
};

// Values are 10 + 20 * f(t): EASE_IN_QUAD at 0.7 gives 10 + 20 * 0.49 = 19.8. EASE_NONE is at the
// end value from position 0 on. The exponential curves miss some ends, as EASE_IN_EXPO at 0 gives
// 10 + 20 / 1024 = 10.01953125, so those entries must not be rounded to 10 or 30.
const CurveCase kCurves[] = {
    {EASE_NONE, {30, 30, 30, 30, 30}},
    {EASE_LINEAR, {10, 14, 20, 24, 30}},
    {EASE_INOUT_BACK, {10, 9.2, 20, 30, 30}},
    {EASE_IN_BACK, {10, 9.2, 8.75, 12.45, 30}},
    {EASE_OUT_BACK, {10, 23.6, 31.25, 31.35, 30}},
    {EASE_INOUT_BOUNCE, {10, 12.275, 20, 29.1, 30}},
    {EASE_OUT_BOUNCE, {10, 16.05, 25.3125, 28.6125, 30}},
    {EASE_IN_BOUNCE, {10, 11.2, 14.6875, 16.3875, 30}},
    {EASE_INOUT_CIRC, {10, 10.83484861008832, 20, 28, 30}},
    {EASE_OUT_CIRC, {10, 22, 27.320508075688773, 29.078784028338913, 30}},
    {EASE_IN_CIRC, {10, 10.404082057734575, 12.679491924311227, 15.7171431429143, 30}},
    {EASE_INOUT_CUBIC, {10, 10.64, 20, 27.84, 30}},
    {EASE_OUT_CUBIC, {10, 19.76, 27.5, 29.46, 30}},
    {EASE_IN_CUBIC, {10, 10.16, 12.5, 16.86, 30}},
    {EASE_INOUT_ELASTIC, {10, 10.15625, 20, 30.3125, 30}},
    {EASE_OUT_ELASTIC, {10, 32.5, 30.3125, 30.078125, 30}},
    {EASE_IN_ELASTIC, {10, 9.9609375, 9.6875, 12.5, 30}},
    {EASE_INOUT_EXPO, {10.009765625, 10.15625, 20, 29.375, 29.990234375}},
    {EASE_OUT_EXPO, {10, 25, 29.375, 29.84375, 29.98046875}},
    {EASE_IN_EXPO, {10.01953125, 10.078125, 10.625, 12.5, 30}},
    {EASE_INOUT_QUAD, {10, 11.6, 20, 26.4, 30}},
    {EASE_OUT_QUAD, {10, 17.2, 25, 28.2, 30}},
    {EASE_IN_QUAD, {10, 10.8, 15, 19.8, 30}},
    {EASE_INOUT_QUART, {10, 10.256, 20, 28.704, 30}},
    {EASE_OUT_QUART, {10, 21.808, 28.75, 29.838, 30}},
    {EASE_IN_QUART, {10, 10.032, 11.25, 14.802, 30}},
    {EASE_INOUT_QUINT, {10, 10.1024, 20, 29.2224, 30}},
    {EASE_OUT_QUINT, {10, 23.4464, 29.375, 29.9514, 30}},
    {EASE_IN_QUINT, {10, 10.0064, 10.625, 13.3614, 30}},
    {EASE_INOUT_SINE, {10, 11.909830056250526, 20, 25.877852522924731, 30}},
    {EASE_OUT_SINE, {10, 16.180339887480321, 24.142135623696326, 27.820130483736235, 30}},
    // The quarter turn is 1.57079632679, a little short of pi / 2.
    {EASE_IN_SINE,
     {10, 10.978869674090876, 15.857864376234425, 20.920190005147983, 29.999999999902068}},
};

TEST(Twerp, EveryCurveAtEndsAndBetween) {
  for (const CurveCase& c : kCurves) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << kPoints[i]);
      // The tolerance is smaller than the 9.8e-11 by which EASE_IN_SINE falls short of 30 at
      // position 1, so a more precise pi in that curve would fail here.
      EXPECT_NEAR(twerp(c.type, 10, 30, kPoints[i]), c.expected[i], 1e-12);
    }
  }
}

TEST(Twerp, InOutCurvesMeetExactlyAtTheMidpoint) {
  const int types[] = {EASE_INOUT_BACK,  EASE_INOUT_BOUNCE,  EASE_INOUT_CIRC,
                       EASE_INOUT_CUBIC, EASE_INOUT_ELASTIC, EASE_INOUT_EXPO,
                       EASE_INOUT_QUAD,  EASE_INOUT_QUART,   EASE_INOUT_QUINT};
  for (int type : types) {
    SCOPED_TRACE(type);
    // Halfway from -7 to 13 is -7 + 20 / 2 = 3, and it has to come out without any rounding error.
    EXPECT_EQ(twerp(type, -7, 13, 0.5), 3);
  }
}

struct OptionCase {
  int type;
  double start, end, pos;
  // An empty optional is passed on to twerp as an argument left out.
  std::optional<double> opt1, opt2;
  double expected;
};

TEST(Twerp, OptionalArgumentsAndFallingChanges) {
  // opt1 sets how far the back curves overshoot. EASE_OUT_BACK at 0.8 comes to 100 * (0.992 +
  // 0.032 * opt1), so 2.0 gives 105.6, and the 104 without it matches an opt1 of 1.5.
  const OptionCase cases[] = {
      {EASE_IN_BOUNCE, 2, 1, 0.1, {}, {}, 1.988125},  // the displays' punch
      {EASE_IN_BOUNCE, 2, 1, 0.6, {}, {}, 1.91},
      {EASE_OUT_BACK, 0, 100, 0.8, {}, {}, 104},  // overshoots the end
      {EASE_OUT_BACK, 0, 100, 0.8, 2.0, {}, 105.6},
      {EASE_IN_BACK, 0, 100, 0.2, 1.65, {}, -4.48},  // dips below the start
      {EASE_INOUT_BACK, 0, 100, 0.9, {}, {}, 102},   // same overshoot in both halves
      {EASE_OUT_ELASTIC, 50, -50, 0.37, {}, {}, -49.19568979007812},
      {EASE_IN_ELASTIC, 50, -50, 0.37, {}, {}, 48.973240636915672},
      {EASE_INOUT_ELASTIC, 0, 10, 0.3, 0.5, {}, 0.09656781074217107},
      // opt2 scales time and period alike: no change.
      {EASE_INOUT_ELASTIC, 0, 10, 0.3, 0.5, 2.0, 0.09656781074217107},
      {EASE_OUT_ELASTIC, 10, 30, 0.2, {}, 9.0, 32.5},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.pos);
    EXPECT_NEAR(twerp(c.type, c.start, c.end, c.pos, c.opt1, c.opt2), c.expected, 1e-12);
  }
}

TEST(Twerp, PunchStaysWithinItsRangeAndSettles) {
  for (int i = 0; i <= 100; ++i) {
    // Dividing an integer keeps the steps from drifting, and i = 100 gives exactly 1.
    const double v = twerp(EASE_IN_BOUNCE, 2, 1, i / 100.0);
    ASSERT_GE(v, 1) << i;
    ASSERT_LE(v, 2) << i;
  }
  EXPECT_EQ(twerp(EASE_IN_BOUNCE, 2, 1, 0), 2);
  EXPECT_EQ(twerp(EASE_IN_BOUNCE, 2, 1, 1), 1);
}

TEST(Twerp, ElasticWithoutChangeStaysAtTheStart) {
  for (int type : {EASE_OUT_ELASTIC, EASE_IN_ELASTIC, EASE_INOUT_ELASTIC}) {
    for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " at " << t);
      // With no distance to cover, the result has to be 42 itself. A NaN would fail as well, since
      // it equals nothing.
      EXPECT_EQ(twerp(type, 42, 42, t), 42);
    }
  }
}

TEST(Twerp, TypeIsClamped) {
  struct Case {
    int type;
    double pos;
    bool has_value;
    double expected;
  };
  // Negative types behave as EASE_NONE and give the end value, 30, even at position 0. EASE_COUNT,
  // 33 and 1000 name no curve and give NaN, which needs isnan below because it is unequal even to
  // itself.
  const Case cases[] = {
      {-1, 0, true, 30},           {-100, 0.5, true, 30}, {EASE_NONE, 0, true, 30},
      {EASE_COUNT, 0.5, false, 0}, {33, 0.5, false, 0},   {1000, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const double v = twerp(c.type, 10, 30, c.pos);
    if (c.has_value) {
      EXPECT_EQ(v, c.expected);
    } else {
      EXPECT_TRUE(std::isnan(v));
    }
  }
}

// Positions are not clamped: EASE_IN_QUAD squares -1 to 1 and lands on 30, and EASE_OUT_CUBIC at 2
// gives (2 - 1)^3 + 1 = 2.
TEST(Twerp, PolynomialCurvesExtrapolateOutsideTheRun) {
  EXPECT_DOUBLE_EQ(twerp(EASE_LINEAR, 10, 30, 1.5), 40);
  EXPECT_DOUBLE_EQ(twerp(EASE_IN_QUAD, 10, 30, -1), 30);
  EXPECT_DOUBLE_EQ(twerp(EASE_OUT_CUBIC, 0, 1, 2), 2);
}

}  // namespace
