/*
 * Packs a pixmap into tight RGB rows, compresses them into a memory buffer with libjpeg and writes
 * the result to the file. SaveJPEG checks the pixmap, PackedRGB drops any fourth byte per pixel,
 * and Compress runs libjpeg's create, defaults, quality, start, scanlines and finish in that
 * order. Any libjpeg error long-jumps back into Compress, which returns an empty vector plus the
 * message, and SaveJPEG throws that message.
 */
#include "writer_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps
// back into Compress, which turns the failure into an exception.
struct ErrorJump {
    // Must stay the first member: JumpBack casts the err pointer libjpeg holds back to the whole
    // ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// The message is formatted before jumping, while the compress state it reads is still alive.
void JumpBack(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->back, 1);
}

// Compresses into memory; returns an empty vector and fills `failure` on error.
// Kept free of C++ objects with destructors, so the long jump skips none.
std::vector<uint8_t> Compress(const TPixmap& pixmap, int quality, const std::vector<uint8_t>& rgb,
                              std::string& failure) {
    jpeg_compress_struct info{};
    ErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Zero on the first pass; nonzero only when JumpBack jumps here.
    if (setjmp(error.back) != 0) {
        jpeg_destroy_compress(&info); // the partial buffer is left behind: the run is ending
        failure = error.message;
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows the buffer itself and sets size once compression finishes; it is
    // released with free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(pixmap.width);
    info.image_height = static_cast<JDIMENSION>(pixmap.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Must follow in_color_space, which jpeg_set_defaults reads to choose its settings.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are width * 3 bytes apart: with width 4, row 2 starts at byte 24. The const_cast
        // only fits JSAMPROW; the rows are read, not written.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * pixmap.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Copies the first three bytes of each pixel, row by row, into one contiguous buffer.
std::vector<uint8_t> PackedRGB(const TPixmap& pixmap) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(pixmap.width) * pixmap.height * 3);
    const int step = BytesPerPixel(pixmap.format);
    for (int y = 0; y < pixmap.height; ++y) {
        const uint8_t* pixel = pixmap.PixelPtr(0, y);
        for (int x = 0; x < pixmap.width; ++x, pixel += step)
            rgb.insert(rgb.end(), pixel, pixel + 3);
    }
    return rgb;
}

} // namespace

void SaveJPEG(const PixmapPtr& pixmap, const std::filesystem::path& path, int quality) {
    if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 || pixmap->format == PixelFormat::I8)
        throw std::runtime_error("cannot write " + path.string() + ": not an RGB picture");
    std::string failure;
    const std::vector<uint8_t> bytes = Compress(*pixmap, quality, PackedRGB(*pixmap), failure);
    // A successful compression always holds headers, so an empty result means Compress failed.
    if (bytes.empty()) throw std::runtime_error("cannot write " + path.string() + ": " + failure);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}
