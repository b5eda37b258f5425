// Fuzz target: a glTF model (JSON or binary) loaded with LoadAnimMesh, posed at a
// few times of each sequence, collapsed with LoadMesh, then the world cleared. A
// file the reader refuses raises VantorError, as a program's load would.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile(data, size, ".gltf");
    try {
        auto model = LoadAnimMesh(path);
        for (int seq = 0; seq < 3; ++seq)
            for (float time : {0.0f, 1.5f, 70.0f})
                SetAnimTime(model, time, seq);
        Animate(model, 1, 1.0f, 0, 2);
        UpdateWorld();
        UpdateWorld();
        LoadMesh(path);
    } catch (const VantorError&) {
    }
    ClearWorld();
    return 0;
}
