/*
 * Resolves a font asset to a file and a face number inside it. FindFontFile goes straight to the
 * asset's own path when no family is named; otherwise it asks MatchFamily first and falls back to
 * that path when it gets nothing. MatchFamily builds a fontconfig pattern, takes the best match,
 * and rejects it unless the family is the one asked for and the file is on disk. A miss is an
 * empty optional, not an exception.
 */
#include "engine/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>

namespace eng {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The error_code overload keeps a path that cannot be examined from throwing; it just counts as no
// file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// What fontconfig has of the family: the closest weight to the one asked
// for. Fontconfig answers every question with some font, so one of another
// family counts as none.
struct Match {
  FontFile file;
  std::string family;  // as fontconfig spells it
  std::string style;
  bool bold = false;
};
std::optional<Match> MatchFamily(const std::string& family, bool bold) {
  if (!FcInit()) return std::nullopt;
  Pattern want(FcPatternCreate());
  if (!want) return std::nullopt;
  const auto* fam = reinterpret_cast<const FcChar8*>(family.c_str());
  FcPatternAddString(want.get(), FC_FAMILY, fam);
  FcPatternAddInteger(want.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(want.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
  // FcFontMatch expects a pattern that has been through both substitutions: the configuration's
  // rules first, then the defaults for what is still unset.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  Pattern got(FcFontMatch(nullptr, want.get(), &result));
  if (!got || result != FcResultMatch) return std::nullopt;
  // A font can carry several family names, so they are compared in turn, ignoring case. The loop
  // ends before fetching another, so `name` still holds the one that matched.
  bool same_family = false;
  FcChar8* name = nullptr;
  for (int i = 0;
       !same_family && FcPatternGetString(got.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    same_family = FcStrCmpIgnoreCase(name, fam) == 0;
  }
  const std::string found_family = same_family ? reinterpret_cast<const char*>(name) : "";
  FcChar8* file = nullptr;
  if (!same_family || FcPatternGetString(got.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  Match m;
  m.family = found_family;
  // The pattern owns the strings it hands out, so they are copied before `got` frees it on return.
  m.file.file = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(got.get(), FC_INDEX, 0, &index) == FcResultMatch) {
    // For example, 0x10002 gives face 2.
    m.file.face = index & 0xFFFF;  // the upper bits name an instance of a variable font
  }
  // Stays regular when the pattern yields no integer weight. A semi-bold face lies below
  // FC_WEIGHT_BOLD and so does not count as bold.
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(got.get(), FC_WEIGHT, 0, &weight);
  m.bold = weight >= FC_WEIGHT_BOLD;
  FcChar8* style = nullptr;
  if (FcPatternGetString(got.get(), FC_STYLE, 0, &style) == FcResultMatch) {
    m.style = reinterpret_cast<const char*>(style);
  }
  if (!IsFile(m.file.file)) return std::nullopt;  // a cache older than the disk
  return m;
}

}  // namespace

std::optional<FontFile> FindFontFile(const FontDef& def, std::string* line) {
  const std::string face = " (face " + std::to_string(def.face) + ")";
  if (def.family.empty()) {
    if (IsFile(def.file)) {
      if (line) *line = "font: asked for " + def.file + face + ", found it";
      return FontFile{def.file, def.face};
    }
    if (line) *line = "FATAL ERROR: font: asked for " + def.file + ", which is missing";
    return std::nullopt;
  }
  const std::string asked = "font: asked for " + Quoted(def.family) + (def.bold ? " bold" : "");
  if (std::optional<Match> m = MatchFamily(def.family, def.bold)) {
    if (line) {
      *line = asked + ", found " + Quoted(m->family) + " " + m->style;
      if (def.bold && !m->bold) *line += " (the family has no bold)";
      *line += " in " + m->file.file + " (face " + std::to_string(m->file.face) + ")";
    }
    return m->file;
  }
  if (IsFile(def.file)) {
    if (line) {
      *line = asked + ", fontconfig has no such family; found the packaged " + def.file + face;
    }
    // The packaged file is opened at the asset's own face number, whereas a fontconfig match
    // brings its own.
    return FontFile{def.file, def.face};
  }
  if (line) {
    *line =
        "FATAL ERROR: " + asked + ", fontconfig has no such family and " +
        (def.file.empty() ? std::string("no packaged file is named") : def.file + " is missing");
  }
  return std::nullopt;
}

}  // namespace eng
