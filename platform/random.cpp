// Random numbers from one Mersenne Twister with a fixed start seed, so every run
// draws the same sequence unless SeedRnd changes it.
#include "random.h"

#include <random>
#include <utility>

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator; // the library's default seed
    return generator;
}

// Uniform in [0, 1) with 53 random bits, never rounding up to 1.
double UnitInterval() {
    const double high = static_cast<double>(Generator()() >> 5); // 27 bits
    const double low = static_cast<double>(Generator()() >> 6);  // 26 bits
    return (high * 67108864.0 + low) / 9007199254740992.0;
}
} // namespace

void SeedRnd(int seed) { Generator().seed(static_cast<std::mt19937::result_type>(seed)); }

int Rand(int low, int high) {
    if (low > high) std::swap(low, high);
    std::uniform_int_distribution<long long> range(low, high);
    return static_cast<int>(range(Generator()));
}

double Rnd(double low, double high) {
    if (low > high) std::swap(low, high);
    return low + (high - low) * UnitInterval();
}
