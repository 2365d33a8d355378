// The layouts of the normal waves: which paths a wave's enemies walk or
// orbit and the settings they take, one drawn for each wave.
#pragma once

#include <vector>

// The layouts in their order; the draw gives the index.
using WaveLayout = void (*)();
const std::vector<WaveLayout>& wave_layouts();
// Draws a layout unlike the last one (up to ten more draws), runs it and
// remembers it. The last one is kept per world from one game to the next.
void WaveRandom();
// The index of the layout that ran last, -4 before the first.
int LastWaveLayout();

void static_p2_e2();
