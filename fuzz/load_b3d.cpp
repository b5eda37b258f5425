// Fuzz target: a B3D model loaded with LoadAnimMesh, posed at a few times,
// copied and posed again, its first child freed (a bone, in most skinned files)
// and the model posed once more, then the world cleared. A file the reader refuses raises
// VantorError, as a program's load would.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto model = LoadAnimMesh(WriteFuzzFile(data, size, ".b3d"));
        for (float time : {0.0f, 1.5f, 7.0f})
            SetAnimTime(model, time);
        Animate(model, 1, 1.0f, 0, 2);
        UpdateWorld();
        UpdateWorld();
        SetAnimTime(CopyEntity(model), 3.0f);
        FreeEntity(GetChild(model, 1));
        SetAnimTime(model, 2.0f);
    } catch (const VantorError&) {
    }
    ClearWorld();
    return 0;
}
