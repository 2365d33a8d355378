// Path assets as read-only descriptions: numbered polylines of nodes in room
// pixels, registered once at start-up by the game's content and shared by
// every world, like the sprite table. Numbers travel in settings, so a number
// once given never changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct PathPoint {
  double x = 0, y = 0;
  bool operator==(const PathPoint&) const = default;
};

struct PathDef {
  int number = -1;
  std::string name;
  bool closed = false;  // a closed path runs on from its last node to its first
  std::vector<PathPoint> nodes;
  double length = 0;  // along the nodes (and back to the first when closed); set by Add

  int node_count() const { return static_cast<int>(nodes.size()); }
  // A node index held to 0 .. node count - 1 (NaN and anything below go to 0),
  // so an index from a setting never reads past the path; 0 without nodes.
  int ClampNode(double index) const;
  // The node at the clamped index; (0, 0) for a path without nodes.
  PathPoint Node(double index) const;
  // The point at a fraction 0..1 of the length (held to that range), walking
  // the nodes in order; node 0 for a path of no length.
  PathPoint PointAt(double fraction) const;
};

// Sum of the segments, with the closing one when `closed`.
double PathLength(const std::vector<PathPoint>& nodes, bool closed);

class PathRegistry {
 public:
  // Registers a path and fills its length; a number or name given twice is a
  // programming error and keeps the first.
  static bool Add(PathDef def);
  static const PathDef* Find(int number);
  static const PathDef* Find(std::string_view name);
  // The path named by a number that may come from a setting or a peer: null
  // unless it is a whole number of a registered path that has nodes.
  static const PathDef* FindWithNodes(double number);
  static const std::vector<const PathDef*>& All();  // by number
};

}  // namespace eng
