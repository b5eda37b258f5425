/*
 * Defines MakeMusic as a function that ignores its media path and does nothing.
 */
#include "media.h"

void MakeMusic(const std::filesystem::path&) {}
