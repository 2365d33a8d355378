// The path registry: which paths and circles the running wave's enemies use,
// how many enemies hold each, which spawn nodes and spawn angles are taken,
// and a ring of dots for every circle that an enemy is orbiting.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/instance.h"

// A circle in use. Every record takes the registry's next id, also one made
// only to look for an equal circle.
class CirclePath {
 public:
  CirclePath(double cx, double cy, double r, int& circle_count);
  // Same radius and centres at most 2 px apart.
  bool IsEqual(const CirclePath& other) const;
  void Dump() const;

  double cx_ = 0, cy_ = 0;  // centre, room pixels
  double radius_ = 0;
  int ref_count = 0;
  int id_ = 0;
};

class oPathManager : public eng::Instance {
  ENG_OBJECT(oPathManager, eng::Instance)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnDraw() override;

  // --- Paths, by asset number.
  // Registers the path if new (no node taken) and adds one reference.
  void AddPath(int path);
  // The taken spawn nodes, or null when the path is not registered.
  std::set<int>* GetNodesMap(int path);
  // Drops one reference; at 0, or for a path not registered, forgets it.
  // True when it forgot the path.
  bool TryRemovePath(int path);
  void RemovePath(int path);

  // --- Circles.
  // The registered circle equal to this one, else a new one; adds no reference.
  CirclePath& AddCircle(double cx, double cy, double r);
  void AddCircleRef(double cx, double cy, double r);
  // Drops one reference of the equal circle and removes it at 0; true only
  // when it removed it (false when no equal circle is registered).
  bool TryRemoveCircle(double cx, double cy, double r);
  // The taken spawn angles (degrees), or null for a circle not registered.
  std::set<int>* GetAnglesMap(const CirclePath& circle);

  void ClearPaths();

  std::vector<int> _paths;
  std::map<int, int> _path_refs;
  std::map<int, std::set<int>> _nodes_used_map;
  std::vector<std::unique_ptr<CirclePath>> _circles;
  std::map<int, std::set<int>> _angles_used_map;  // by circle id
  int _circle_count = 0;

 private:
  CirclePath* FindEqual(const CirclePath& probe);
};
