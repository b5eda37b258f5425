// Smooth value noise that repeats seamlessly, for tiling textures: lattice
// values from a hash, blended with an S-curve, summed over octaves.
#pragma once
#include <cstdint>

class TileNoise {
  public:
    // period: lattice cells across one repeat of the first octave; seed picks the pattern.
    TileNoise(int period, uint32_t seed) : period_(period), seed_(seed) {}

    // x and y in repeats (0..1 covers the tile once); about -1..1.
    float At(float x, float y, int octaves) const;

  private:
    float Octave(float x, float y, int period, uint32_t seed) const;
    int period_;
    uint32_t seed_;
};
