#include "core/text_table.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace ruq {

namespace {

// A reader for flat objects only: string keys, values that are strings,
// numbers, true, false or null. Every read checks the end first.
class FlatReader {
 public:
  explicit FlatReader(std::string_view s) : s_(s) {}

  std::optional<eng::Value> Object() {
    eng::Value table = eng::Value::NewMap();
    SkipBlanks();
    if (!Eat('{')) return std::nullopt;
    SkipBlanks();
    if (Eat('}')) return Finish(table);
    for (;;) {
      SkipBlanks();
      std::string key;
      if (!String(&key)) return std::nullopt;
      SkipBlanks();
      if (!Eat(':')) return std::nullopt;
      SkipBlanks();
      eng::Value value;
      if (!Scalar(&value)) return std::nullopt;
      // A repeated key keeps its last value, as the usual JSON readers do.
      table.Set(key, std::move(value));
      SkipBlanks();
      if (Eat(',')) continue;
      if (Eat('}')) return Finish(table);
      return std::nullopt;
    }
  }

 private:
  std::optional<eng::Value> Finish(eng::Value table) {
    SkipBlanks();
    if (pos_ != s_.size()) return std::nullopt;
    return table;
  }

  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  bool Eat(char c) {
    if (AtEnd() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  void SkipBlanks() {
    while (!AtEnd() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool Scalar(eng::Value* out) {
    const char c = Peek();
    if (c == '"') {
      std::string text;
      if (!String(&text)) return false;
      *out = eng::Value(std::move(text));
      return true;
    }
    if (Word("true")) return *out = eng::Value(true), true;
    if (Word("false")) return *out = eng::Value(false), true;
    if (Word("null")) return *out = eng::Value(), true;
    return Number(out);
  }

  bool Word(std::string_view w) {
    if (s_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  bool Number(eng::Value* out) {
    const std::size_t start = pos_;
    Eat('-');
    if (!Digits()) return false;
    if (Eat('.') && !Digits()) return false;
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (!Eat('+')) Eat('-');
      if (!Digits()) return false;
    }
    const std::string text(s_.substr(start, pos_ - start));
    *out = eng::Value(std::strtod(text.c_str(), nullptr));
    return true;
  }

  bool Digits() {
    const std::size_t start = pos_;
    while (!AtEnd() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }

  bool Hex4(std::uint32_t* out) {
    if (s_.size() - pos_ < 4) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    *out = v;
    return true;
  }

  static void AppendUtf8(std::uint32_t cp, std::string* out) {
    if (cp < 0x80) {
      out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool Escape(std::string* out) {
    if (AtEnd()) return false;
    const char c = s_[pos_++];
    switch (c) {
      case '"':
        out->push_back('"');
        return true;
      case '\\':
        out->push_back('\\');
        return true;
      case '/':
        out->push_back('/');
        return true;
      case 'b':
        out->push_back('\b');
        return true;
      case 'f':
        out->push_back('\f');
        return true;
      case 'n':
        out->push_back('\n');
        return true;
      case 'r':
        out->push_back('\r');
        return true;
      case 't':
        out->push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t cp = 0;
    if (!Hex4(&cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate must be followed by its low half.
      std::uint32_t low = 0;
      if (!Eat('\\') || !Eat('u') || !Hex4(&low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    AppendUtf8(cp, out);
    return true;
  }

  bool String(std::string* out) {
    if (!Eat('"')) return false;
    for (;;) {
      if (AtEnd()) return false;
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out->push_back(c);
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<eng::Value> ParseTextTable(std::string_view json) {
  return FlatReader(json).Object();
}

std::optional<eng::Value> LoadTextTable(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  if (size > kMaxTextTableBytes) {
    if (error) *error = "too large: " + file.string();
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::string joined;
  std::string line;
  while (std::getline(in, line)) {
    if (joined.size() + line.size() > kMaxTextTableBytes) {
      if (error) *error = "too large: " + file.string();
      return std::nullopt;
    }
    joined += line;
  }
  auto table = ParseTextTable(joined);
  if (!table && error) *error = "not a text table: " + file.string();
  return table;
}

}  // namespace ruq
