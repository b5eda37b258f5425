// Random numbers from one Mersenne Twister with a fixed start seed, so every run
// draws the same sequence unless SeedRnd changes it.
#include "random.h"

#include <cstdint>
#include <random>
#include <utility>

namespace {
std::mt19937::result_type seed = std::mt19937::default_seed;

std::mt19937& Generator() {
    static std::mt19937 generator(seed);
    return generator;
}

// Uniform in [0, 1) with 53 random bits, never rounding up to 1.
double UnitInterval() {
    const double high = static_cast<double>(Generator()() >> 5); // 27 bits
    const double low = static_cast<double>(Generator()() >> 6);  // 26 bits
    return (high * 67108864.0 + low) / 9007199254740992.0;
}
} // namespace

void SeedRnd(int new_seed) {
    seed = static_cast<std::mt19937::result_type>(new_seed);
    Generator().seed(seed);
}

unsigned RandomSeed() { return seed; }

// The offset into the range takes the high half of a 64-bit product, with draws
// that would favour some values thrown away (Lemire's method). Spelt out rather
// than left to std::uniform_int_distribution, whose algorithm each C++ library
// chooses: the browser build's library would draw other numbers from the same
// generator. This is the algorithm of GCC's library, so native runs keep their
// sequence.
int Rand(int low, int high) {
    if (low > high) std::swap(low, high);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    std::uint32_t offset = 0;
    if (span == 0xffffffffu) {
        offset = Generator()(); // every 32-bit value is in the range
    } else {
        const auto count = static_cast<std::uint32_t>(span + 1);
        std::uint64_t product = std::uint64_t{Generator()()} * count;
        if (static_cast<std::uint32_t>(product) < count) {
            const std::uint32_t threshold = (0u - count) % count;
            while (static_cast<std::uint32_t>(product) < threshold)
                product = std::uint64_t{Generator()()} * count;
        }
        offset = static_cast<std::uint32_t>(product >> 32);
    }
    return static_cast<int>(low + static_cast<std::int64_t>(offset));
}

double Rnd(double low, double high) {
    if (low > high) std::swap(low, high);
    return low + (high - low) * UnitInterval();
}
