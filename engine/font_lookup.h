// Where a font asset's file is: its family found through fontconfig, else
// the file a distribution package puts at a known path.
#pragma once

#include <optional>
#include <string>

#include "engine/sprites.h"

namespace eng {

struct FontFile {
  std::string file;
  int face = 0;  // inside a collection (.ttc)
};

// The file of the asset. With a family: the family's bold face when the
// asset asks for bold (its regular when the family has no bold), else its
// regular; when fontconfig has no such family, the asset's own `file` where
// that exists. Without a family: the asset's `file` where it exists. None
// when nothing is found. `line`, when given, names what was asked for and
// what was found, for the log; a miss is a "FATAL ERROR: " line.
std::optional<FontFile> FindFontFile(const FontDef& def, std::string* line = nullptr);

}  // namespace eng
