// Saves pictures as baseline JPEG files through libjpeg.
#pragma once
#include <filesystem>

#include "platform/pixmap.h"

// Writes an RGB888 or RGBA8888 pixmap (alpha dropped) at the given quality
// (1..100). Throws std::runtime_error naming the file when it cannot.
void SaveJPEG(const PixmapPtr& pixmap, const std::filesystem::path& path, int quality);
