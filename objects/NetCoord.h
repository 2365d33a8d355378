// A position sample or a displacement stamped with the network time at which
// it was taken. The avatar keeps its course as a base and a list of moves;
// the remote puppet keeps the avatar's received positions.
#pragma once

struct NetCoord {
  NetCoord() = default;
  NetCoord(double t, double x, double y) : t_(t), x_(x), y_(y) {}

  void Add(const NetCoord& other) {
    x_ += other.x_;
    y_ += other.y_;
  }
  bool IsNewerThan(double t) const { return t_ >= t; }

  double t_ = 0;  // network time, ms
  double x_ = 0;
  double y_ = 0;
  // The puppet has arrived at this sample.
  bool reached_ = false;
};
