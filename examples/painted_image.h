// Pictures for the examples, painted pixel by pixel at start-up and saved as PNG
// files in the temporary folder, so the examples need no image files of their own.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "vantor.h"

// Paints width x height RGBA pixels with paint(x, y, rgba) and returns the file's path.
template <class Paint>
std::string PaintImage(const std::string& name, int width, int height, Paint paint) {
    auto pixmap = CreatePixmap(width, height, PixelFormat::RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(x, y, pixmap->PixelPtr(x, y));
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    SavePixmapPNG(pixmap, path);
    return path;
}
