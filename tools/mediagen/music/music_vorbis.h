// Encodes a stereo mix as an Ogg Vorbis file. The stream's serial number is
// fixed, so the same mix always gives the same bytes.
#pragma once
#include <filesystem>

#include "music_bus.h"

namespace music {

// Throws std::runtime_error naming the file when it cannot be encoded or written.
void WriteOggVorbis(const std::filesystem::path& path, const StereoBus& mix, int hertz);

} // namespace music
