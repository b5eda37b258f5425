// The file formats behind the pixmap service. Each decoder takes a whole file in
// memory, checks its own signature and returns none for anything it cannot read
// completely and safely.
#pragma once
#include <cstdint>
#include <span>

#include "pixmap.h"

PixmapPtr DecodePng(std::span<const uint8_t> file);  // RGB888 or RGBA8888
PixmapPtr DecodeJpeg(std::span<const uint8_t> file); // RGB888
PixmapPtr DecodeBmp(std::span<const uint8_t> file);  // RGB888, or RGBA8888 when 32-bit
