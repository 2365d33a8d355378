// Dynamic value for the few places where the game is dynamic: event parameter
// maps, array maps and JSON records. Arrays, maps and buffers are held by
// reference, so a copy of a Value shares the container (as the game expects
// when it grows an array in place).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Buffer;
class Value;

// Instances are named by ids that are never reused within a run.
using InstanceId = std::int64_t;

// The none sentinel: an absent instance, index or time.
inline constexpr double kNone = -4;
inline constexpr InstanceId kNoInstance = -4;

using Array = std::vector<Value>;
using Map = std::map<std::string, Value, std::less<>>;
using ArrayRef = std::shared_ptr<Array>;
using MapRef = std::shared_ptr<Map>;
using BufferRef = std::shared_ptr<Buffer>;

struct Undefined {
  bool operator==(const Undefined&) const = default;
};

// A reference to an instance, distinct from a plain number.
struct InstanceRef {
  InstanceId id = kNoInstance;
  bool operator==(const InstanceRef&) const = default;
};

class Value {
 public:
  enum class Kind { kUndefined, kNumber, kBool, kText, kArray, kMap, kInstance, kBuffer };

  Value() = default;
  Value(Undefined) {}
  Value(double n) : v_(n) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned long n) : v_(static_cast<double>(n)) {}
  Value(unsigned long long n) : v_(static_cast<double>(n)) {}
  Value(bool b) : v_(b) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(ArrayRef a) : v_(std::move(a)) {}
  Value(MapRef m) : v_(std::move(m)) {}
  Value(InstanceRef r) : v_(r) {}
  Value(BufferRef b) : v_(std::move(b)) {}

  static Value NewArray(Array items = {}) {
    return Value(std::make_shared<Array>(std::move(items)));
  }
  static Value NewMap(Map items = {}) { return Value(std::make_shared<Map>(std::move(items))); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsUndefined() const { return kind() == Kind::kUndefined; }
  bool IsNumber() const { return kind() == Kind::kNumber; }
  bool IsBool() const { return kind() == Kind::kBool; }
  bool IsText() const { return kind() == Kind::kText; }
  bool IsArray() const { return kind() == Kind::kArray && std::get<ArrayRef>(v_) != nullptr; }
  bool IsMap() const { return kind() == Kind::kMap && std::get<MapRef>(v_) != nullptr; }
  bool IsInstance() const { return kind() == Kind::kInstance; }
  bool IsBuffer() const { return kind() == Kind::kBuffer && std::get<BufferRef>(v_) != nullptr; }
  // Numbers and bools both count as numeric (true is 1), as in the game's scripts.
  bool IsNumeric() const { return IsNumber() || IsBool(); }

  // Lenient reads: a value of another kind gives the fallback.
  double AsNumber(double fallback = 0) const;
  std::int64_t AsInt(std::int64_t fallback = 0) const;
  bool AsBool(bool fallback = false) const;
  const std::string& AsText() const;  // empty text for non-texts
  InstanceId AsInstance() const;      // kNoInstance unless an instance reference
  ArrayRef AsArray() const;           // null for non-arrays
  MapRef AsMap() const;               // null for non-maps
  BufferRef AsBuffer() const;         // null for non-buffers

  // Map access; Get on a non-map or a missing key gives undefined.
  const Value& Get(std::string_view key) const;
  bool Has(std::string_view key) const;
  void Set(std::string_view key, Value v);  // no effect on a non-map

  // Array access; At past the end or on a non-array gives undefined.
  const Value& At(std::size_t i) const;
  std::size_t Size() const;  // elements of an array or map, 0 otherwise
  void Push(Value v);        // no effect on a non-array

  // Plain equality as the game's scripts compare: numbers by value (a bool
  // equals 0 or 1), texts by content, containers and buffers by identity.
  bool operator==(const Value& o) const;

  // The text form the game prints ("3", "0.50", "true", "undefined" ...).
  std::string ToString() const;

 private:
  std::variant<Undefined, double, bool, std::string, ArrayRef, MapRef, InstanceRef, BufferRef> v_;
};

// Number-to-text as the game prints numbers in texts: whole numbers without
// decimals, others with two decimals.
std::string NumberToString(double n);

}  // namespace eng
