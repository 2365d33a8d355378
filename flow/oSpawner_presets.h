// Ready-made spawner configurations. The scoreboard makes the background one
// as its transition spawner between waves; the others are made by nothing in
// the game and wait for a creator.
#pragma once

#include "flow/oSpawner.h"

// Obstacles drifting in from just outside an edge towards the middle.
class oSpawner_Background : public oSpawner {
  ENG_OBJECT(oSpawner_Background, oSpawner)
 public:
  void OnCreate() override;
  // Made by the host alone: the game's stream.
  eng::Random& Rng() override;
};

class oSpawner_Random_HoriSpread : public oSpawner {
  ENG_OBJECT(oSpawner_Random_HoriSpread, oSpawner)
 public:
  void OnCreate() override;
};

class oSpawner_Random_VertUD : public oSpawner {
  ENG_OBJECT(oSpawner_Random_VertUD, oSpawner)
 public:
  void OnCreate() override;
};

class oSpawner_Random_HoriRL : public oSpawner {
  ENG_OBJECT(oSpawner_Random_HoriRL, oSpawner)
 public:
  void OnCreate() override;
};

class oSpawner_Random_Rect : public oSpawner {
  ENG_OBJECT(oSpawner_Random_Rect, oSpawner)
 public:
  void OnCreate() override;
};

// Warned circles on a turning heading around the start point; the heading
// turns faster at every spawn. Objects appear `od` (32) px out on it.
class oSpawner_Circular : public oSpawner {
  ENG_OBJECT(oSpawner_Circular, oSpawner)
 public:
  void OnCreate() override;
};

// Obstacles from a point offset from the spawner's current position.
class oSpawner_Random_Rect_Relative : public oSpawner {
  ENG_OBJECT(oSpawner_Random_Rect_Relative, oSpawner)
 public:
  void OnCreate() override;

  double _x_offset_1 = 50, _x_offset_2 = 50;
  double _y_offset_1 = 50, _y_offset_2 = 50;
};
