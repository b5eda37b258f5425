// Fuzz target: an OBJ model loaded with LoadAnimMesh and LoadMesh, then the world
// cleared. The same bytes are also its material file "fuzz.mtl", which an input
// naming it with mtllib reads.
#include <cstdio>
#include <filesystem>

#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile(data, size, ".obj");
    const std::string materials = (std::filesystem::path(path).parent_path() / "fuzz.mtl").string();
    if (FILE* file = std::fopen(materials.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        LoadAnimMesh(path);
        LoadMesh(path);
    } catch (const VantorError&) {
    }
    ClearWorld();
    return 0;
}
