// Fuzz target: an Ogg Vorbis file decoded whole, as the music is loaded.
#include "fuzz_file.h"
#include "vantor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadAudioSample(WriteFuzzFile(data, size, ".ogg"));
    return 0;
}
