// Compound bullets: hazards that turn one shot into a small formation. The
// spawned bullet (the head) makes its followers in its first early update,
// after its spawner has set it up, so the followers copy its final settings;
// from then on they are independent hazards that the head never destroys.
#pragma once

#include <vector>

#include "hostiles/oObstacle.h"

// What the four bullets with followers share; no object type of its own, so
// each stays a direct child of oObstacle.
class CompoundBullet : public oObstacle {
 public:
  // Builds the missing followers, then the base's early update moves the head.
  void OnEarlyUpdate() override;
  // Makes the followers still missing and lists each one.
  virtual void SpawnFollowers() = 0;

  int follower_count = 1;
  std::vector<eng::InstanceId> followers;
  double follow_gap = 0;  // ms between the followers' start times

 protected:
  // The head's value of a key, or `def` when it holds none.
  double Head(int key, double def) const { return GetPatternConfig(key, def); }
  // A plain hazard with the head's clock and these patterns, listed.
  oObstacle* MakeFollower(double fx, double fy, double fdepth,
                          std::initializer_list<const eng::TypeInfo*> patterns);
};

// Head and three tears fanned around straight down.
class oCloudXL_o1 : public CompoundBullet {
  ENG_OBJECT(oCloudXL_o1, CompoundBullet)
 public:
  void OnCreate() override;
  void SpawnFollowers() override;

  double m_oa = 20;                      // extra spread of the outer tears (degrees)
  std::vector<double> m_xs{72, 77, -5};  // x offsets of the tears from the head's start
};

// A gust and one to three gusts beside it, mirrored and wobbling.
class oWindXl_o1 : public CompoundBullet {
  ENG_OBJECT(oWindXl_o1, CompoundBullet)
 public:
  void OnCreate() override;
  void SpawnFollowers() override;

  // Per follower: 0 = the head's place and direction, 1 = 50 px to the right,
  // the opposite way.
  std::vector<double> follower_pos{1, 1, 1};
  std::vector<double> follower_xscale{1, 0, 1};  // CFG_FLIP_X (0 mirrors)
};

// A shot and its twin 50 px behind it, flying the opposite way.
class oVerticleOppsite2 : public CompoundBullet {
  ENG_OBJECT(oVerticleOppsite2, CompoundBullet)
 public:
  void OnCreate() override;
  void SpawnFollowers() override;
};

// A shot fired again twice, 500 ms apart, each copy from where the owner's
// body is when its time comes.
class oRect3 : public CompoundBullet {
  ENG_OBJECT(oRect3, CompoundBullet)
 public:
  void OnCreate() override;
  void SpawnFollowers() override;
};

// A falling block whose look is drawn at creation, per device.
class oDropRect : public oObstacle {
  ENG_OBJECT(oDropRect, oObstacle)
 public:
  // Pairs 0, 1, 6 and 7 of the object colours, in that order.
  static const std::vector<ColorPair>& drop_color_list();

  void OnCreate() override;
  // CFG_COLOR indexes the own four pairs.
  void SetPatternConfig(int key, double value) override;
};

// An invisible centre holding a horizontal and a vertical bar; the bars
// follow it every frame and outlive it.
class oCross : public oObstacle {
  ENG_OBJECT(oCross, oObstacle)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override {}
  // Places and scales the bars.
  void UpdateRects();

  double init_xscale = 3, init_yscale = 3;
  eng::InstanceId rect_hori = KVL_NONE;
  eng::InstanceId rect_vert = KVL_NONE;
};
