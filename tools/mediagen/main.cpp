// The media generator: paints, models and composes every file the demo loads,
// deterministically, into the folder given as its only argument.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "media.h"

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::printf("usage: %s MEDIA_DIR\nWrites every media file the demo loads into MEDIA_DIR "
                    "(made when missing).\n",
                    argv[0]);
        return 0;
    }
    // An option is never a folder name: a mistyped one must not become a folder.
    if (argc != 2 || first.starts_with("-")) {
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
