/*
 * Collects per-frame timings for profiling runs and writes a per-scene summary when the program
 * exits. BeginFrame resets the current record, BeginPhase and EndPhase add phase durations, and
 * EndFrame measures wall and process CPU time since the previous EndFrame before storing the
 * record. In DRAWS mode every 30th frame counts each draw by name while the other frames count
 * only fragments, and each phase waits for its drawing to finish. Nothing is recorded until Enable
 * sets a summary path, which also registers the writer with atexit.
 */
#include "perfil.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "vantor.h"

namespace perfil {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SCENES = 4;
constexpr int DRAW_SAMPLE_EVERY = 30; // frames between per-draw counts
const char* const PHASE_NAMES[PHASES] = {"glow", "render", "2d", "scroller", "flip"};

struct FrameTimes {
    int escena = 0;
    double wall = 0; // ms since the previous frame was presented
    double cpu = 0;  // ms of processor time of every thread of the process meanwhile
    // Fragments drawn in this frame, filled in only in DRAWS mode.
    double fragments = 0;
    // Milliseconds per phase, summed when a phase runs more than once in a frame.
    std::array<double, PHASES> phases{};
};

struct DrawTotals {
    long draws = 0;
    double fragments = 0;
    double passed = 0; // through the depth test: shaded, where depth is tested first
};

std::string summary_path;
Mode mode = FRAME_TIMES;
std::vector<FrameTimes> frames;
FrameTimes current;
Clock::time_point last_frame_end;
double last_cpu = 0;
bool timing = false; // a previous frame ended, so the next one has a start
long frame_number = 0;
bool counting_draws = false;
std::array<Clock::time_point, PHASES> phase_start;
// Per scene, totals keyed by the name each draw reports; only frames sampled for draw counts add
// to them.
std::array<std::map<std::string, DrawTotals>, SCENES> draw_totals;
std::array<int, SCENES> sampled_frames{};
std::array<double, SCENES> sampled_passed{}; // fragments through the depth test, summed

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    // Nearest rank on a sorted copy. With 5 values and q 0.99, the index is (size_t)(3.96 + 0.5) =
    // 4, the largest value. Callers only pass non-empty vectors.
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

// Per draw call, averaged over the sampled frames of each scene, largest first.
void WriteDrawCounts(FILE* out) {
    std::fprintf(out, "\n# per frame: draws, thousands of fragments, thousands of them through "
                      "the depth test, what was drawn\n");
    for (int escena = 0; escena < SCENES; ++escena) {
        if (sampled_frames[escena] == 0) continue;
        const double n = sampled_frames[escena];
        std::vector<std::pair<std::string, DrawTotals>> rows(draw_totals[escena].begin(),
                                                             draw_totals[escena].end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.second.fragments > b.second.fragments;
        });
        std::fprintf(out, "## scene %d (%d frames sampled)\n", escena, sampled_frames[escena]);
        for (const auto& [what, totals] : rows)
            std::fprintf(out, "%7.1f %9.1f %9.1f  %s\n", static_cast<double>(totals.draws) / n,
                         totals.fragments / n / 1000, totals.passed / n / 1000, what.c_str());
    }
}

// One scene's frames, summed.
struct SceneTotals {
    std::vector<double> walls, cpus, fragments;
    double wall_sum = 0, cpu_sum = 0;
    std::array<double, PHASES> phase_sums{};
    size_t Frames() const { return walls.size(); }
};

// Scans all stored frames once per scene. The vectors keep per-frame values for the percentiles,
// and the sums feed the averages and ratios.
SceneTotals TotalsOf(int escena) {
    SceneTotals t;
    for (const FrameTimes& f : frames) {
        if (f.escena != escena) continue;
        t.walls.push_back(f.wall);
        t.cpus.push_back(f.cpu);
        t.fragments.push_back(f.fragments);
        t.wall_sum += f.wall;
        t.cpu_sum += f.cpu;
        for (int k = 0; k < PHASES; ++k)
            t.phase_sums[k] += f.phases[k];
    }
    return t;
}

void WriteFrameTimes(FILE* out) {
    std::fprintf(out, "scene frames median_ms p99_ms cores");
    for (const char* name : PHASE_NAMES)
        std::fprintf(out, " %s_ms", name);
    std::fprintf(out, " cpu_ms\n");
    for (int escena = 0; escena < SCENES; ++escena) {
        const SceneTotals t = TotalsOf(escena);
        if (t.Frames() == 0) continue;
        std::fprintf(out, "%d %zu %.2f %.2f %.2f", escena, t.Frames(), Percentile(t.walls, 0.5),
                     Percentile(t.walls, 0.99), t.cpu_sum / t.wall_sum);
        for (double sum : t.phase_sums)
            std::fprintf(out, " %.2f", sum / static_cast<double>(t.Frames()));
        std::fprintf(out, " %.2f\n", Percentile(t.cpus, 0.5));
    }
}

void WriteDraws(FILE* out) {
    std::fprintf(out, "scene frames median_ms");
    for (const char* name : PHASE_NAMES)
        std::fprintf(out, " %s%%", name);
    std::fprintf(out, " mfragments mpassed\n");
    for (int escena = 0; escena < SCENES; ++escena) {
        const SceneTotals t = TotalsOf(escena);
        if (t.Frames() == 0) continue;
        std::fprintf(out, "%d %zu %.2f", escena, t.Frames(), Percentile(t.walls, 0.5));
        for (double sum : t.phase_sums)
            std::fprintf(out, " %.1f", 100 * sum / t.wall_sum);
        // Guards the division when a scene had frames but none of them was sampled for draws; its
        // passed figure then reads 0.
        const double sampled = std::max(sampled_frames[escena], 1);
        std::fprintf(out, " %.3f %.3f\n", Percentile(t.fragments, 0.5) / 1e6,
                     sampled_passed[escena] / sampled / 1e6);
    }
    WriteDrawCounts(out);
}

void WriteSummary() {
    FILE* out = std::fopen(summary_path.c_str(), "w");
    // If the file cannot be opened, the summary is dropped without any message.
    if (!out) return;
    if (mode == FRAME_TIMES)
        WriteFrameTimes(out);
    else
        WriteDraws(out);
    std::fclose(out);
}

void AddDrawCounts(int escena) {
    double sum = 0;
    // Each record from TakeDrawCounts adds one draw to the row under its name, and its fragments
    // to this frame's sum.
    for (DrawCount& count : TakeDrawCounts()) {
        DrawTotals& totals = draw_totals[escena][count.what];
        totals.draws += 1;
        totals.fragments += static_cast<double>(count.fragments);
        totals.passed += static_cast<double>(count.passed);
        sampled_passed[escena] += static_cast<double>(count.passed);
        sum += static_cast<double>(count.fragments);
    }
    sampled_frames[escena] += 1;
    // A sampled frame's fragment total comes from its summed draws instead of the fragment
    // counter.
    current.fragments = sum;
}

} // namespace

void Enable(const std::string& path, Mode mode_) {
    summary_path = path;
    mode = mode_;
    // The writer runs at exit, so the summary is written both when main returns and when std::exit
    // ends the demo at its last tick.
    std::atexit(WriteSummary);
}

bool Enabled() { return !summary_path.empty(); }

void BeginFrame(int escena) {
    if (!Enabled()) return;
    current = FrameTimes{};
    current.escena = escena;
    if (mode != DRAWS) return;
    // The frame count starts from 1, so frames 30, 60 and so on count each draw, while frame 29
    // only counts fragments.
    counting_draws = ++frame_number % DRAW_SAMPLE_EVERY == 0;
    if (counting_draws)
        CountEachDraw(true);
    else
        BeginFragmentCount();
}

// When profiling draws, each phase waits for its own drawing to finish, so that
// what the renderer does later (a software renderer draws at the flip) is timed
// with the phase that gave it.
void BeginPhase(Phase phase) {
    if (!Enabled()) return;
    if (mode == DRAWS) FinishDrawing();
    phase_start[phase] = Clock::now();
}

void EndPhase(Phase phase) {
    if (!Enabled()) return;
    if (mode == DRAWS) FinishDrawing();
    current.phases[phase] += Ms(Clock::now() - phase_start[phase]);
}

void EndFrame() {
    if (!Enabled()) return;
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessCpuMs();
    if (mode == DRAWS) {
        if (counting_draws) {
            CountEachDraw(false);
            AddDrawCounts(current.escena);
        } else {
            current.fragments = static_cast<double>(EndFragmentCount());
        }
    }
    // Wall and CPU times run from the previous EndFrame, so they also cover the work done before
    // BeginFrame.
    current.wall = Ms(now - last_frame_end);
    current.cpu = cpu - last_cpu;
    // On the first call last_frame_end and last_cpu hold no earlier frame's end, so that frame is
    // not stored.
    if (timing) frames.push_back(current);
    timing = true;
    last_frame_end = now;
    last_cpu = cpu;
}

} // namespace perfil
