// Fuzz target: a texture of frames cut from an image sheet. The first five bytes
// choose the flags and the layout (frame width and height, first frame, frame
// count); the rest is the image file.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t layout_bytes = 5;
    if (size < layout_bytes) return 0;
    const int flags = data[0], frame_width = data[1], frame_height = data[2];
    const int first_frame = static_cast<int8_t>(data[3]), frame_count = data[4];
    const std::string path = WriteFuzzFile(data + layout_bytes, size - layout_bytes, ".png");
    auto texture =
        LoadAnimTexture(path, flags, frame_width, frame_height, first_frame, frame_count);
    FreeTexture(texture);
    return 0;
}
