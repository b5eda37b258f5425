#include "perfil.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vantor.h"

namespace perfil {

namespace {

using Clock = std::chrono::steady_clock;

struct FrameTimes {
    int escena = 0;
    double total = 0;
    double fragments = 0; // shaded by the renderer, where it can count them
    std::array<double, PHASES> phases{};
};

std::string summary_path;
std::vector<FrameTimes> frames;
FrameTimes current;
Clock::time_point frame_start;
std::array<Clock::time_point, PHASES> phase_start;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

void WriteSummary() {
    FILE* out = std::fopen(summary_path.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "scene frames median_ms p99_ms glow%% render%% 2d%% scroller%% "
                      "mfragments mfragments/s\n");
    for (int escena = 0; escena < 4; ++escena) {
        std::vector<double> totals, fragments;
        std::array<double, PHASES> sums{};
        double total_sum = 0, fragment_sum = 0;
        for (const FrameTimes& f : frames) {
            if (f.escena != escena) continue;
            totals.push_back(f.total);
            fragments.push_back(f.fragments);
            total_sum += f.total;
            fragment_sum += f.fragments;
            for (int k = 0; k < PHASES; ++k)
                sums[k] += f.phases[k];
        }
        if (totals.empty()) continue;
        std::fprintf(out, "%d %zu %.2f %.2f", escena, totals.size(), Percentile(totals, 0.5),
                     Percentile(totals, 0.99));
        for (int k = 0; k < PHASES; ++k)
            std::fprintf(out, " %.1f", 100 * sums[k] / total_sum);
        // The renderer's fill rate over the scene: fragments shaded per second of frame time.
        std::fprintf(out, " %.2f %.0f\n", Percentile(fragments, 0.5) / 1e6,
                     fragment_sum / 1e6 / (total_sum / 1000));
    }
    std::fclose(out);
}

} // namespace

void Enable(const std::string& path) {
    summary_path = path;
    std::atexit(WriteSummary);
}

bool Enabled() { return !summary_path.empty(); }

void BeginFrame(int escena) {
    if (!Enabled()) return;
    current = FrameTimes{};
    current.escena = escena;
    BeginFragmentCount();
    frame_start = Clock::now();
}

// The renderer may queue work and draw it later (a software renderer draws at the
// flip), so each phase waits for its own drawing to finish before it is timed.
void BeginPhase(Phase phase) {
    if (!Enabled()) return;
    FinishDrawing();
    phase_start[phase] = Clock::now();
}

void EndPhase(Phase phase) {
    if (!Enabled()) return;
    FinishDrawing();
    current.phases[phase] += Ms(Clock::now() - phase_start[phase]);
}

void EndFrame() {
    if (!Enabled()) return;
    current.total = Ms(Clock::now() - frame_start);
    current.fragments = static_cast<double>(EndFragmentCount());
    frames.push_back(current);
}

} // namespace perfil
