/*
 * Keeps the process-wide table of paths and answers where a point lies along one. Add measures a
 * path and files it by number and by name, and the Find calls return pointers to the stored
 * definitions, which are never removed. PointAt relies on the length set by Add and walks the same
 * segments that PathLength summed.
 */
#include "engine/paths.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace eng {

int PathDef::ClampNode(double index) const {
  // Written as a negated test so that NaN also goes to 0; the upper bound is compared before the
  // cast, as a huge index would not fit an int.
  if (nodes.empty() || !(index > 0)) return 0;
  const double last = static_cast<double>(nodes.size() - 1);
  return index >= last ? static_cast<int>(last) : static_cast<int>(index);
}

PathPoint PathDef::Node(double index) const {
  if (nodes.empty()) return {};
  return nodes[static_cast<std::size_t>(ClampNode(index))];
}

PathPoint PathDef::PointAt(double fraction) const {
  if (nodes.empty()) return {};
  if (!(length > 0)) return nodes.front();
  if (!(fraction > 0)) fraction = 0;
  if (fraction > 1) fraction = 1;
  // Distance still to walk. For nodes (0, 0), (10, 0), (10, 30) the length is 40, so fraction 0.5
  // leaves 20; the first segment takes 10, and the remaining 10 is a third of the second, giving
  // (10, 10).
  double left = fraction * length;
  const std::size_t n = nodes.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const PathPoint& a = nodes[i];
    // The remainder wraps the last node to the first, which only a closed path reaches.
    const PathPoint& b = nodes[(i + 1) % n];
    const double seg = std::hypot(b.x - a.x, b.y - a.y);
    if (left <= seg) {
      const double t = seg > 0 ? left / seg : 0;
      return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    left -= seg;
  }
  // Rounding left a sliver beyond the last segment.
  return closed ? nodes.front() : nodes.back();
}

double PathLength(const std::vector<PathPoint>& nodes, bool closed) {
  const std::size_t n = nodes.size();
  if (n < 2) return 0;
  double len = 0;
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const PathPoint& a = nodes[i];
    const PathPoint& b = nodes[(i + 1) % n];
    len += std::hypot(b.x - a.x, b.y - a.y);
  }
  return len;
}

namespace {

struct PathTable {
  std::map<int, std::unique_ptr<PathDef>> by_number;
  std::map<std::string, const PathDef*, std::less<>> by_name;
  std::vector<const PathDef*> all;
};

PathTable& Paths() {
  static PathTable t;
  return t;
}

}  // namespace

bool PathRegistry::Add(PathDef def) {
  PathTable& t = Paths();
  // All checks come before any change, so a refused path leaves the table as it was.
  if (def.number < 0 || t.by_number.count(def.number) || t.by_name.count(def.name)) return false;
  def.length = PathLength(def.nodes, def.closed);
  auto owned = std::make_unique<PathDef>(std::move(def));
  // Moving the owner into the map does not move the definition, so this pointer stays good.
  const PathDef* p = owned.get();
  t.by_name.emplace(p->name, p);
  t.by_number.emplace(p->number, std::move(owned));
  // Rebuilt from the ordered map, so All stays sorted by number whatever the order of
  // registration.
  t.all.clear();
  for (const auto& [n, d] : t.by_number) t.all.push_back(d.get());
  return true;
}

const PathDef* PathRegistry::Find(int number) {
  const PathTable& t = Paths();
  auto it = t.by_number.find(number);
  return it == t.by_number.end() ? nullptr : it->second.get();
}

const PathDef* PathRegistry::Find(std::string_view name) {
  const PathTable& t = Paths();
  auto it = t.by_name.find(name);
  return it == t.by_name.end() ? nullptr : it->second;
}

const PathDef* PathRegistry::FindWithNodes(double number) {
  // Checked before the conversion: a huge or NaN number has no int.
  if (!(number >= 0) || number > std::numeric_limits<int>::max() || number != std::floor(number)) {
    return nullptr;
  }
  const PathDef* p = Find(static_cast<int>(number));
  return p && !p->nodes.empty() ? p : nullptr;
}

const std::vector<const PathDef*>& PathRegistry::All() {
  return Paths().all;
}

}  // namespace eng
