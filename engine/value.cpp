/*
 * Implements lenient reads, container access, comparison and printing for a value that holds one
 * of several kinds. Reads of the wrong kind yield a fallback, an empty result or undefined instead
 * of failing, so callers can chain Get and At without checks. Containers sit behind shared
 * pointers, so Set and Push are seen by the other Values that share them.
 */
#include "engine/value.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// Get and At return references, so a miss needs an object that outlives the call.
const Value kUndefinedValue;
const std::string kEmptyText;
}  // namespace

double Value::AsNumber(double fallback) const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* r = std::get_if<InstanceRef>(&v_)) return static_cast<double>(r->id);
  return fallback;
}

// Truncates toward zero, so -2.7 gives -2; bools and instance ids convert too.
std::int64_t Value::AsInt(std::int64_t fallback) const {
  if (!IsNumeric() && !IsInstance()) return fallback;
  double d = AsNumber();
  if (!std::isfinite(d)) return fallback;
  // Stays a little inside the 64-bit limit of about 9.22e18, since casting a double beyond the
  // range is undefined.
  if (d >= 9.2e18 || d <= -9.2e18) return fallback;
  return static_cast<std::int64_t>(d);
}

bool Value::AsBool(bool fallback) const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  // The game's truth test: numbers above one half are true.
  if (auto* d = std::get_if<double>(&v_)) return *d > 0.5;
  return fallback;
}

const std::string& Value::AsText() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return kEmptyText;
}

InstanceId Value::AsInstance() const {
  if (auto* r = std::get_if<InstanceRef>(&v_)) return r->id;
  return kNoInstance;
}

ArrayRef Value::AsArray() const {
  if (auto* a = std::get_if<ArrayRef>(&v_)) return *a;
  return nullptr;
}

MapRef Value::AsMap() const {
  if (auto* m = std::get_if<MapRef>(&v_)) return *m;
  return nullptr;
}

BufferRef Value::AsBuffer() const {
  if (auto* b = std::get_if<BufferRef>(&v_)) return *b;
  return nullptr;
}

// The reference points into the map itself and lasts only as long as that entry does.
const Value& Value::Get(std::string_view key) const {
  if (!IsMap()) return kUndefinedValue;
  const Map& m = *std::get<MapRef>(v_);
  auto it = m.find(key);
  return it == m.end() ? kUndefinedValue : it->second;
}

bool Value::Has(std::string_view key) const {
  if (!IsMap()) return false;
  const Map& m = *std::get<MapRef>(v_);
  return m.find(key) != m.end();
}

void Value::Set(std::string_view key, Value v) {
  if (!IsMap()) return;
  Map& m = *std::get<MapRef>(v_);
  auto it = m.find(key);
  // Looking up first means a key string is built only for a new entry.
  if (it == m.end()) {
    m.emplace(std::string(key), std::move(v));
  } else {
    it->second = std::move(v);
  }
}

const Value& Value::At(std::size_t i) const {
  if (!IsArray()) return kUndefinedValue;
  const Array& a = *std::get<ArrayRef>(v_);
  return i < a.size() ? a[i] : kUndefinedValue;
}

std::size_t Value::Size() const {
  if (IsArray()) return std::get<ArrayRef>(v_)->size();
  if (IsMap()) return std::get<MapRef>(v_)->size();
  return 0;
}

void Value::Push(Value v) {
  if (IsArray()) std::get<ArrayRef>(v_)->push_back(std::move(v));
}

bool Value::operator==(const Value& o) const {
  // Comes before the kind check so that true equals 1; numbers and bools therefore never reach the
  // switch.
  if (IsNumeric() && o.IsNumeric()) return AsNumber() == o.AsNumber();
  if (kind() != o.kind()) return false;
  switch (kind()) {
    case Kind::kUndefined:
      return true;
    case Kind::kText:
      return AsText() == o.AsText();
    case Kind::kArray:
      // Compares pointers: two separate arrays with equal items are not equal.
      return AsArray() == o.AsArray();
    case Kind::kMap:
      return AsMap() == o.AsMap();
    case Kind::kInstance:
      return AsInstance() == o.AsInstance();
    case Kind::kBuffer:
      return AsBuffer() == o.AsBuffer();
    default:
      return false;
  }
}

std::string NumberToString(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "inf" : "-inf";
  char buf[64];
  // 3.0 prints as "3" and 2.5 as "2.50"; from 1e15 up, whole numbers take the two-decimal form as
  // well.
  if (n == std::floor(n) && std::fabs(n) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", n);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", n);
  }
  std::string s = buf;
  // Negative zero counts as whole and would otherwise print its sign.
  if (s == "-0") s = "0";
  return s;
}

// Containers print recursively, with quotes around the texts inside them but not around a text on
// its own: an array of 1 and a prints as [ 1,"a" ].
std::string Value::ToString() const {
  switch (kind()) {
    case Kind::kUndefined:
      return "undefined";
    case Kind::kNumber:
      return NumberToString(AsNumber());
    case Kind::kBool:
      return AsBool() ? "true" : "false";
    case Kind::kText:
      return AsText();
    case Kind::kArray: {
      // The kind can be array while the pointer is null; the map case guards the same way.
      if (!IsArray()) return "undefined";
      std::string out = "[ ";
      bool first = true;
      for (const Value& v : *AsArray()) {
        if (!first) out += ",";
        first = false;
        out += v.IsText() ? "\"" + v.AsText() + "\"" : v.ToString();
      }
      return out + " ]";
    }
    case Kind::kMap: {
      if (!IsMap()) return "undefined";
      std::string out = "{ ";
      bool first = true;
      for (const auto& [k, v] : *AsMap()) {
        if (!first) out += ", ";
        first = false;
        out += k + " : " + (v.IsText() ? "\"" + v.AsText() + "\"" : v.ToString());
      }
      return out + " }";
    }
    case Kind::kInstance:
      return "ref instance " + std::to_string(AsInstance());
    case Kind::kBuffer:
      return "ref buffer";
  }
  return "undefined";
}

}  // namespace eng
