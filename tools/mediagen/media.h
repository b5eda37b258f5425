// The generator's three workshops, each writing its files into the media folder.
// Each throws std::runtime_error naming the file it could not make.
#pragma once
#include <filesystem>

void MakePictures(const std::filesystem::path& media); // every image the demo loads
void MakeModels(const std::filesystem::path& media);   // the 3DS models and the B3D figure
void MakeMusic(const std::filesystem::path& media);    // telvar.ogg
