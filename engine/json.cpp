/*
 * Reads JSON text into a Value tree and writes a Value back as compact text. JsonParse runs a
 * Parser that walks the text by recursive descent with one shared cursor; the Parse methods start
 * at the first character of their piece and, on success, leave the cursor just past it. A failure
 * returns false up through the callers to Run, which reports the first message and its offset.
 * Write goes the other way: it walks the tree and appends to one string, while WriteString and
 * JsonNumber fix the exact form of texts and numbers.
 */
#include "engine/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace eng {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  JsonResult Run() {
    JsonResult r;
    // A byte-order mark is harmless in front of a file written by an editor.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    SkipBlanks();
    Value v;
    if (!ParseValue(v, 0)) {
      r.error = error_;
      return r;
    }
    SkipBlanks();
    if (pos_ != s_.size()) {
      r.error = Where("unexpected data after the value");
      return r;
    }
    r.ok = true;
    // Set only here, so a tree half built before an error never reaches the caller.
    r.value = std::move(v);
    return r;
  }

 private:
  std::string Where(std::string_view what) const {
    return std::string(what) + " at offset " + std::to_string(pos_);
  }
  // Keeps the first message and returns false so that callers can fail in one statement. Callers
  // that have stepped past a bad character move pos_ back first, so that the offset points at it.
  bool Fail(std::string_view what) {
    if (error_.empty()) error_ = Where(what);
    return false;
  }
  void SkipBlanks() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++pos_;
    }
  }
  // Compares the word's own letters alone: "truex" succeeds here, and the caller then stops at the
  // x.
  bool Literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return Fail("invalid literal");
    pos_ += word.size();
    return true;
  }

  // depth is the number of containers around this value. The top value has 0, so 64 nested arrays
  // pass and the 65th fails, which bounds the recursion and the stack it uses.
  bool ParseValue(Value& out, int depth) {
    if (pos_ >= s_.size()) return Fail("unexpected end of text");
    switch (s_[pos_]) {
      case '{':
        return ParseObject(out, depth + 1);
      case '[':
        return ParseArray(out, depth + 1);
      case '"': {
        std::string text;
        if (!ParseString(text)) return false;
        out = Value(std::move(text));
        return true;
      }
      case 't':
        out = Value(true);
        return Literal("true");
      case 'f':
        out = Value(false);
        return Literal("false");
      case 'n':
        out = Value();
        return Literal("null");
      default:
        return ParseNumber(out);
    }
  }

  bool ParseObject(Value& out, int depth) {
    if (depth > kJsonMaxDepth) return Fail("nesting too deep");
    ++pos_;  // '{'
    out = Value::NewMap();
    SkipBlanks();
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      // After a comma the loop demands another name, so {"a":1,} fails at the closing brace.
      if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a member name");
      std::string key;
      if (!ParseString(key)) return false;
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':'");
      ++pos_;
      SkipBlanks();
      Value v;
      if (!ParseValue(v, depth)) return false;
      out.Set(key, std::move(v));  // a repeated name: the last one stands
      SkipBlanks();
      if (pos_ >= s_.size()) return Fail("unexpected end of text in an object");
      char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') {
        --pos_;
        return Fail("expected ',' or '}'");
      }
    }
  }

  bool ParseArray(Value& out, int depth) {
    if (depth > kJsonMaxDepth) return Fail("nesting too deep");
    ++pos_;  // '['
    out = Value::NewArray();
    SkipBlanks();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      Value v;
      // A ']' right after a comma ends up in ParseNumber and fails there, so [1,] is refused.
      if (!ParseValue(v, depth)) return false;
      out.Push(std::move(v));
      SkipBlanks();
      if (pos_ >= s_.size()) return Fail("unexpected end of text in an array");
      char c = s_[pos_++];
      if (c == ']') return true;
      if (c != ',') {
        --pos_;
        return Fail("expected ',' or ']'");
      }
    }
  }

  // Reads four hex digits, the highest first: "00e9" gives 0xE9. The subtraction cannot wrap,
  // because pos_ never passes the end of the text.
  bool Hex4(std::uint32_t& out) {
    if (s_.size() - pos_ < 4) return Fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        --pos_;
        return Fail("bad hex digit in \\u escape");
      }
    }
    return true;
  }

  // Writes a code point as one to four bytes, with six bits in each byte after the first: 0xE9
  // becomes C3 A9. ParseString has replaced lone surrogates by then, so none is encoded.
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Control characters are taken as they stand: our own writer leaves every
  // character but the five escaped ones unchanged, so its output must read back.
  bool ParseString(std::string& out) {
    ++pos_;  // '"'
    for (;;) {
      if (pos_ >= s_.size()) return Fail("unterminated string");
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return Fail("unterminated string");
      char e = s_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // Code points past 0xFFFF come as two escapes: D83D and DE00 give 0x10000 + (0x3D << 10)
          // + 0x200 = 0x1F600. A half without its partner becomes the replacement character
          // U+FFFD, since UTF-8 has no form for it.
          if (cp >= 0xD800 && cp < 0xDC00) {
            std::uint32_t low = 0;
            if (s_.substr(pos_, 2) == "\\u") {
              // For D83D followed by 0041 the result is U+FFFD and then "A", because the main loop
              // reads the second escape again.
              std::size_t back = pos_;
              pos_ += 2;
              if (!Hex4(low)) return false;
              if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              } else {
                pos_ = back;  // not a pair: read that escape on its own
                cp = 0xFFFD;
              }
            } else {
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          --pos_;
          return Fail("bad escape in string");
      }
    }
  }

  // Checks the grammar by hand first, because from_chars also takes forms such as "1." that JSON
  // forbids. Only the span that passed is converted.
  bool ParseNumber(Value& out) {
    std::size_t start = pos_;
    auto digits = [&] {
      std::size_t n = 0;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
        ++pos_;
        ++n;
      }
      return n;
    };
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (digits() == 0) {
      // ParseValue sends characters that start no other value here, so this also reports stray
      // characters, at the place where the value should begin.
      pos_ = start;
      return Fail("unexpected character");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return Fail("digits expected after '.'");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (digits() == 0) return Fail("digits expected in exponent");
    }
    double d = 0;
    auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + pos_, d);
    if (ec == std::errc::result_out_of_range) {
      // Tiny magnitudes read as zero; huge ones cannot be held.
      std::string_view num = s_.substr(start, pos_ - start);
      // The sign of the exponent decides: 1e-400 becomes 0 and 1e400 fails.
      std::size_t e = num.find_first_of("eE");
      bool tiny = e != std::string_view::npos && e + 1 < num.size() && num[e + 1] == '-';
      if (!tiny) return Fail("number out of range");
      d = 0;
    } else if (ec != std::errc() || end != s_.data() + pos_) {
      return Fail("bad number");
    }
    out = Value(d);
    return true;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

void WriteString(std::string_view s, std::string& out) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\0':
        // The save file's text ends at its first zero byte, so a raw one
        // would cut the record short and make the whole file unreadable.
        out += "\\u0000";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

// depth counts the containers around v. A value past the limit is written as null, so the
// recursion ends and the brackets around it still close.
void Write(const Value& v, std::string& out, int depth) {
  // Arrays and maps are shared references and could hold themselves.
  if (depth > kJsonMaxDepth) {
    out += "null";
    return;
  }
  switch (v.kind()) {
    case Value::Kind::kNumber:
      out += JsonNumber(v.AsNumber());
      return;
    case Value::Kind::kBool:
      out += v.AsBool() ? "true" : "false";
      return;
    case Value::Kind::kText:
      WriteString(v.AsText(), out);
      return;
    case Value::Kind::kInstance:
      out += JsonNumber(static_cast<double>(v.AsInstance()));
      return;
    case Value::Kind::kArray: {
      if (!v.IsArray()) break;
      out += '[';
      bool first = true;
      for (const Value& e : *v.AsArray()) {
        if (!first) out += ',';
        first = false;
        Write(e, out, depth + 1);
      }
      out += ']';
      return;
    }
    case Value::Kind::kMap: {
      if (!v.IsMap()) break;
      out += '{';
      bool first = true;
      // Members come out in the map's own iteration order, so byte-equal output depends on that
      // order too.
      for (const auto& [k, e] : *v.AsMap()) {
        if (!first) out += ',';
        first = false;
        WriteString(k, out);
        out += ':';
        Write(e, out, depth + 1);
      }
      out += '}';
      return;
    }
    default:
      break;
  }
  out += "null";
}

}  // namespace

JsonResult JsonParse(std::string_view text) {
  return Parser(text).Run();
}

std::string JsonNumber(double n) {
  // Not a JSON number: null keeps the text readable by every reader.
  if (!std::isfinite(n)) return "null";
  char buf[400];  // the largest double has 309 digits before the point
  // A sign, 309 digits, the point and ten decimals make 321 characters, which fit in buf. to_chars
  // ignores the locale, so the point is always '.'.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed, 10);
  if (ec != std::errc()) return "null";
  std::string s(buf, end);
  // 2.5 arrives as 2.5000000000 and leaves as 2.5. For 100 the trim stops at the point, which is
  // then dropped, so the zeros of the whole part stay. A value too small for ten decimals, such as
  // 1e-11, is written as 0.
  std::size_t dot = s.find('.');
  if (dot != std::string::npos) {
    std::size_t last = s.find_last_not_of('0');
    s.erase(last + 1);
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// Appends to out and keeps what it already holds.
void JsonWriteTo(const Value& v, std::string& out) {
  Write(v, out, 0);
}

std::string JsonWrite(const Value& v) {
  std::string out;
  Write(v, out, 0);
  return out;
}

}  // namespace eng
