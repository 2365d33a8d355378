// Sequences: looping keyframed animations placed on a room layer, made and
// destroyed by id. Each track is one sprite whose position, frame, scale and
// alpha run linearly between its keys; the whole sequence loops over its
// length. Sequences go with the room they were placed in.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Graphics;

struct SequenceKey {
  double t_ms = 0;      // from the start of the loop
  double x = 0, y = 0;  // from the sequence's position
  double frame = 0;
  double xscale = 1, yscale = 1;
  double alpha = 1;
};

struct SequenceTrack {
  int sprite = -1;
  std::vector<SequenceKey> keys;  // by time; none: the track draws nothing
};

struct SequenceDef {
  double length_ms = 1000;
  std::vector<SequenceTrack> tracks;
};

// One track's state at a time of the loop.
SequenceKey SampleTrack(const SequenceTrack& track, double t_ms);

class Sequences {
 public:
  // Ids are never reused within a run.
  int Create(std::string_view layer, SequenceDef def, double x, double y);
  void Destroy(int id);
  bool Exists(int id) const { return running_.count(id) != 0; }
  double TimeMs(int id) const;
  // Moves every sequence on by a frame's real duration.
  void Advance(double seconds);
  // Draws the sequences placed on `layer`, in creation order.
  void Draw(std::string_view layer, Graphics& g) const;
  bool AnyOn(std::string_view layer) const;
  void Clear() { running_.clear(); }

 private:
  struct Running {
    std::string layer;
    SequenceDef def;
    double x = 0, y = 0;
    double t_ms = 0;
  };
  std::map<int, Running> running_;
  int next_ = 1;
};

}  // namespace eng
