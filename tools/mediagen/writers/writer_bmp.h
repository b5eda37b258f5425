// Saves pictures as uncompressed 24-bit BMP files, the format some of the
// demo's textures are loaded from.
#pragma once
#include <filesystem>

#include "platform/pixmap.h"

// Writes an RGB888 or RGBA8888 pixmap (alpha dropped) bottom-up, rows padded to
// four bytes. Throws std::runtime_error naming the file when it cannot.
void SaveBMP(const PixmapPtr& pixmap, const std::filesystem::path& path);
