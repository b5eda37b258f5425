// JPEG through libjpeg-turbo, always decoded to RGB (grey pictures included).
// libjpeg reports errors by longjmp, so the frame that calls into it holds no
// object with a destructor.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "pixmap_codecs.h"

namespace {
struct ErrorManager {
    jpeg_error_mgr base; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr jpeg) {
    std::longjmp(reinterpret_cast<ErrorManager*>(jpeg->err)->jump, 1);
}

// Warnings (level -1) report corrupt data, a cut-off file among them: libjpeg would
// otherwise pad the picture with grey, so they count as failures.
void OnMessage(j_common_ptr jpeg, int level) {
    if (level < 0) OnError(jpeg);
}

bool ReadJpeg(jpeg_decompress_struct* jpeg, ErrorManager* errors, std::span<const uint8_t> file,
              PixmapPtr& pixmap) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(jpeg);
    jpeg_mem_src(jpeg, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(jpeg, TRUE);
    jpeg->out_color_space = JCS_RGB;
    jpeg_start_decompress(jpeg);
    if (jpeg->output_components != 3) return false;
    pixmap = CreatePixmap(static_cast<int>(jpeg->output_width),
                          static_cast<int>(jpeg->output_height), PixelFormat::RGB888);
    if (!pixmap) return false;
    while (jpeg->output_scanline < jpeg->output_height) {
        JSAMPROW row = pixmap->PixelPtr(0, static_cast<int>(jpeg->output_scanline));
        jpeg_read_scanlines(jpeg, &row, 1);
    }
    jpeg_finish_decompress(jpeg);
    return true;
}
} // namespace

PixmapPtr DecodeJpeg(std::span<const uint8_t> file) {
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8 || file[2] != 0xFF) return nullptr;
    jpeg_decompress_struct jpeg{};
    ErrorManager errors{};
    jpeg.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    PixmapPtr pixmap;
    const bool ok = ReadJpeg(&jpeg, &errors, file, pixmap);
    jpeg_destroy_decompress(&jpeg);
    return ok ? pixmap : nullptr;
}
