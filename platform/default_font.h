// The engine's default text font, DejaVu Sans Mono, built into the library: its
// file's bytes are generated into a source file at build time, so every program
// draws the same default text whatever fonts its machine (or browser) has.
#pragma once
#include <span>

std::span<const unsigned char> DefaultFontFile(); // the whole TrueType file
