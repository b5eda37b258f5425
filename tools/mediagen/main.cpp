// The media generator: paints, models and composes every file the demo loads,
// deterministically, into the folder given as its only argument.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "media.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MEDIA_DIR\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::path media = argv[1];
        std::filesystem::create_directories(media);
        MakePictures(media);
        MakeModels(media);
        MakeMusic(media);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mediagen: %s\n", error.what());
        return 1;
    }
    return 0;
}
