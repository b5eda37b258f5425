// Pixmaps: decoded images in memory. Decodes PNG (libpng), JPEG (libjpeg-turbo)
// and BMP; converts, windows, resizes and masks them. A window shares its
// parent's pixels, so rows are addressed through the pitch.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

enum class PixelFormat { I8, RGB888, RGBA8888 };

int BytesPerPixel(PixelFormat format);

struct TPixmap {
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes from one row to the next
    PixelFormat format = PixelFormat::RGBA8888;
    std::shared_ptr<std::vector<uint8_t>> storage; // shared with windows
    size_t offset = 0;                             // first byte of row 0 in storage

    uint8_t* PixelPtr(int x, int y); // address of a pixel (no bounds check)
    const uint8_t* PixelPtr(int x, int y) const;
};
using PixmapPtr = std::shared_ptr<TPixmap>;

// None when missing or undecodable, with one line naming the file and why.
PixmapPtr LoadPixmap(const std::string& path);
// A PNG, JPEG or BMP file held in memory; none, silently, when it cannot be read.
PixmapPtr DecodePixmap(std::span<const uint8_t> file);
PixmapPtr CreatePixmap(int width, int height, PixelFormat format); // zero-filled
PixmapPtr PixmapWindow(const PixmapPtr& pixmap, int x, int y, int width, int height);
PixmapPtr CopyPixmap(const PixmapPtr& pixmap); // own, tightly packed pixels
PixmapPtr ConvertPixmap(const PixmapPtr& pixmap, PixelFormat format);
PixmapPtr ResizePixmap(const PixmapPtr& pixmap, int width, int height); // bilinear
PixmapPtr MaskPixmap(const PixmapPtr& pixmap, int r, int g, int b);     // RGBA result
bool SavePixmapPNG(const PixmapPtr& pixmap, const std::string& path, int compression);
