// Fuzz target: an image file (PNG, JPEG or BMP, told apart by its first bytes)
// decoded by the pixmap service.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadPixmap(WriteFuzzFile(data, size, ".img"));
    return 0;
}
