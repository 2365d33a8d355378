// PNG files of our own pixels (the join code's image, test pictures): 8-bit
// RGBA, no filtering, the image data in stored deflate blocks. Small images
// only need to be correct, not small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"

namespace eng {

// The bytes of a PNG of w x h pixels given as 0xAARRGGBB, rows from the top;
// empty when the sizes do not match the pixels or are not positive.
std::string EncodePng(const std::vector<std::uint32_t>& argb, int w, int h);

// Encodes and writes the file through WriteFileAtomic; a failed encode
// writes nothing and says so in the result.
WriteResult WritePngFile(FileOps& ops, const std::filesystem::path& path,
                         const std::vector<std::uint32_t>& argb, int w, int h);

}  // namespace eng
