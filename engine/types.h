// Object types: C++ classes derived from Instance, each with a descriptor in
// one registry, so that the game can test ancestry, iterate a type with its
// descendants, create by name (replication) and use a type as a namespace.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Instance;

struct TypeInfo {
  std::string name;
  const TypeInfo* parent = nullptr;
  std::function<std::unique_ptr<Instance>()> factory;  // null for abstract types
  int index = 0;                                       // registration number
  int depth = 0;                                       // ancestors above this type

  // True when this type is `other` or derives from it. Only the ancestor at
  // `other`'s depth can be it, so one walk of the difference decides.
  bool IsA(const TypeInfo& other) const {
    int up = depth - other.depth;
    if (up < 0) return false;
    const TypeInfo* t = this;
    while (up-- > 0 && t) t = t->parent;
    return t == &other;
  }
};

// Filled once at start-up by the types themselves and read-only afterwards;
// it holds descriptions, not state, so it is shared by every world.
class TypeRegistry {
 public:
  static const TypeInfo& Register(std::string name, const TypeInfo* parent,
                                  std::function<std::unique_ptr<Instance>()> factory);
  static const TypeInfo* Find(std::string_view name);
  static const std::vector<const TypeInfo*>& All();
};

}  // namespace eng

// Declares an object type inside its class body.
#define ENG_OBJECT(Type, Parent)                                                        \
 public:                                                                                \
  static const ::eng::TypeInfo& StaticType() {                                          \
    static const ::eng::TypeInfo& info = ::eng::TypeRegistry::Register(                 \
        #Type, &Parent::StaticType(),                                                   \
        []() -> std::unique_ptr<::eng::Instance> { return std::make_unique<Type>(); }); \
    return info;                                                                        \
  }                                                                                     \
  const ::eng::TypeInfo& type() const override {                                        \
    return StaticType();                                                                \
  }                                                                                     \
                                                                                        \
 private:

// Makes a type known by name from start-up on; put it in the type's .cpp file.
#define ENG_REGISTER(Type) \
  [[maybe_unused]] static const ::eng::TypeInfo& eng_registered_##Type = Type::StaticType()
