// The nine boss waves, three per boss kind: the boss slides in, then plays
// three phases, each ordering the hammer that ends it.
#pragma once

// Kind 1 to 3 and variant 1 to 3 run Boss1 ... Boss9; any other pair does
// nothing.
void LoadBossWave(int kind, int variant);

void Boss1();
void Boss2();
void Boss3();
void Boss4();
void Boss5();
void Boss6();
void Boss7();
void Boss8();
void Boss9();
