// Fuzz target: a 3DS model loaded with LoadMesh, then the world cleared. Input
// that looks like another model format reaches that format's reader, whose
// error a program can catch.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        LoadMesh(WriteFuzzFile(data, size, ".3ds"));
    } catch (const VantorError&) {
    }
    ClearWorld();
    return 0;
}
