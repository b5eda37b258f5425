/*
 * An empty MakeModels: main calls it, and it writes no files.
 */
#include "media.h"

void MakeModels(const std::filesystem::path&) {}
