// Numbers and colours of the effects' art (art_effects.cpp). The numbers are
// the art table's, so they never change once given.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sprites.h"

namespace art {

// The fourteen particle sprites, by role.
constexpr int kPartCoin = 1600;
constexpr int kPartDash = 1601;
constexpr int kPartBurst = 1602;  // white: tinted per burst type
constexpr int kPartWaveClear = 1603;
constexpr int kPartKiss = 1604;
constexpr int kPartKissAccent = 1605;
constexpr int kPartIcecream = 1606;
constexpr int kPartIcecreamAccent = 1607;
constexpr int kPartCandy = 1608;
constexpr int kPartFailure = 1609;
constexpr int kPartSparkle = 1610;
constexpr int kPartLollipop = 1611;
constexpr int kPartCelebrationA = 1612;
constexpr int kPartCelebrationB = 1613;

constexpr int kWaveClearExplosion = 1620;
constexpr int kBossKeyLarge = 1621;
constexpr int kBgDecoration = 1622;  // oBG_Inst01

// The menu backdrop's fourteen block sprites.
constexpr int kBlockFirst = 1630;
constexpr int kBlockCount = 14;

// The title's three rainbow segments, painted in the five rainbow colours.
constexpr int kRainbowFirst = 1512;
constexpr std::array<std::uint32_t, 5> kRainbowColors{0x0085FF, 0x00FF61, 0xFFF800, 0xFF9100,
                                                      0xF578FF};

// Animation curves.
constexpr int kCurveBgDrift = 1;  // "ac_bg_inst01_drift", one channel 0..1..0
constexpr int kCurveUiPopIn = 2;  // "ac_ui_pop_in", scales "x" and "y" from small past 1 to 1

// The box-opening animation (sprite 272) of `frames` frames.
void PaintBoxOpening(eng::Canvas& c, int frame, int frames);
// Registers the effects' sprites and curves (art.cpp calls it once).
void AddEffectArt();

}  // namespace art
