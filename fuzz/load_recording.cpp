// Fuzz target: a recording of a session, read whole as a replay reads it before
// the program starts.
#include "fuzz_file.h"
#include "platform/recording_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReadRecording(WriteFuzzFile(data, size, ".vrec"));
    } catch (const RecordingError&) {
    }
    return 0;
}
