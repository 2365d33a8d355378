// Pattern types: behaviour that runs on a host timed object, never an
// instance of its own. The type gives the name (the wire tables name patterns);
// the Pattern gives the handlers; a pattern's own per-host state is a small
// struct that the host keeps next to it in its pattern list.
#pragma once

#include <memory>

#include "engine/instance.h"

class oObject;

// Per-host state of one pattern.
struct PatternState {
  virtual ~PatternState() = default;
};

class Pattern {
 public:
  virtual ~Pattern() = default;
  virtual std::unique_ptr<PatternState> MakeState() const { return nullptr; }
  virtual void Create(oObject& host, PatternState* state) const {}
  virtual void EarlyUpdate(oObject& host, PatternState* state) const {}
  virtual void Update(oObject& host, PatternState* state) const {}
  virtual void LateUpdate(oObject& host, PatternState* state) const {}
  virtual void Draw(oObject& host, PatternState* state) const {}
};

// A pattern whose state is an S.
template <class S>
class PatternWith : public Pattern {
 public:
  std::unique_ptr<PatternState> MakeState() const override { return std::make_unique<S>(); }
  static S& Of(PatternState* state) { return *static_cast<S*>(state); }
};

// Base of every pattern type.
class oPattern : public eng::Instance {
  ENG_OBJECT(oPattern, eng::Instance)
};

// Filled at start-up by the patterns themselves and read-only afterwards.
void RegisterPattern(const eng::TypeInfo& type, const Pattern& pattern);
// The behaviour of a pattern type; null for a type that is no pattern.
const Pattern* FindPattern(const eng::TypeInfo& type);

// In the pattern's .cpp: ties the type to its behaviour at start-up.
#define RUQ_PATTERN(Type, Impl)                                \
  ENG_REGISTER(Type);                                          \
  [[maybe_unused]] static const bool ruq_pattern_##Type = [] { \
    static const Impl impl;                                    \
    RegisterPattern(Type::StaticType(), impl);                 \
    return true;                                               \
  }()
