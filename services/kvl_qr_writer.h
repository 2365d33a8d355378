// The desktop builds' QR writer behind the native extension's encoder: the
// text in byte mode at level M, black modules on opaque white, a quiet zone
// of 4 modules, each module a square of whole pixels, written as PNG.
// It runs in process: the text never reaches a command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"

inline constexpr int QR_QUIET_MODULES = 4;
inline constexpr int QR_MODULE_PIXELS = 4;

// What the writer reports: 0 written, else why not.
inline constexpr int QR_WRITE_OK = 0;
inline constexpr int QR_WRITE_CANNOT_ENCODE = 1;
inline constexpr int QR_WRITE_CANNOT_SAVE = 2;

struct QrPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows from the top
};

// The picture of the text, or none when it cannot be encoded (too long).
std::optional<QrPicture> kvl_qr_picture(const std::string& text);

// Writes the picture of the text to `path`; QR_WRITE_OK or the failure.
int kvl_qr_write_png(eng::FileOps& ops, const std::string& text, const std::filesystem::path& path);
