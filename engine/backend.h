// Base of every backend the world drives. The base classes of the graphics,
// audio, input and socket interfaces do nothing, so a world without real
// backends (a logic test) runs every phase against them.
#pragma once

namespace eng {

class World;

class Backend {
 public:
  virtual ~Backend() = default;
  // Start of a frame, before asynchronous results are delivered: read input,
  // poll sockets and post what arrived.
  virtual void BeginFrame(World& world) {}
  // End of a frame, after every phase has run.
  virtual void EndFrame(World& world) {}
};

}  // namespace eng
