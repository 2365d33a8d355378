// PNG files of our own pixels (the join code's image, screenshots), encoded
// by SDL2_image and written through the safe file write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"

namespace eng {

// The bytes of a PNG of w x h pixels given as 0xAARRGGBB (straight alpha),
// rows from the top; empty when the sizes do not match the pixels, are not
// positive, or the encoder fails.
std::string EncodePng(const std::vector<std::uint32_t>& argb, int w, int h);

// Encodes and writes the file through WriteFileAtomic; a failed encode
// writes nothing and says so in the result.
WriteResult WritePngFile(FileOps& ops, const std::filesystem::path& path,
                         const std::vector<std::uint32_t>& argb, int w, int h);

}  // namespace eng
