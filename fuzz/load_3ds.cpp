// Fuzz target: a 3DS model loaded with LoadMesh, then freed.
#include "fuzz_file.h"
#include "geometry/texture.h"
#include "vantor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto mesh = LoadMesh(WriteFuzzFile(data, size, ".3ds"));
    FreeEntity(mesh);
    TTexture::tex_list.clear(); // the maps the materials named, cached by name
    return 0;
}
