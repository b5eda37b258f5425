// White noise from a seeded xorshift generator, so every hit of a drum sounds
// the same on every run; seed it from the hit's position for variety.
#pragma once
#include <cstdint>

namespace music {

class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u | 1u) {}

    // The next sample, uniform in -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

} // namespace music
