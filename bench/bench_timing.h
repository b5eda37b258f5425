// What the benchmarks share: a stopwatch, medians and percentiles, and the
// side-by-side frame timing, where each engine draws in a child process of its
// own (both open an OpenGL window, and two GL engines in one process would
// share one driver's state and threads) and the parent prints both and the ratio.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per call of what, over count calls.
inline double MillisEach(int count, const std::function<void(int)>& what) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        what(i);
    return MillisSince(start) / count;
}

// The same in CPU time of the calling thread, which other programs sharing the
// machine do not lengthen: for work that neither waits nor sleeps, such as loading.
inline double ThreadMillisEach(int count, const std::function<void(int)>& what) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double start = now();
    for (int i = 0; i < count; ++i)
        what(i);
    return (now() - start) / count;
}

// The q-quantile (0..1) of values, by nearest rank.
inline double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<long>(rank), values.end());
    return values[rank];
}

// Wall time from the end of one frame to the end of the next, over frames calls
// of frame(i) after warm_up untimed ones. Nothing waits for the renderer but the
// buffer swap that ends each frame.
inline std::vector<double> FrameTimes(int warm_up, int frames,
                                      const std::function<void(int)>& frame) {
    for (int i = 0; i < warm_up; ++i)
        frame(-1);
    std::vector<double> times;
    auto last = Clock::now();
    for (int i = 0; i < frames; ++i) {
        frame(i);
        const auto now = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return times;
}

// A child's report: one line the parent finds among whatever else the engine prints.
constexpr const char* kTimesTag = "frame-times:";

inline void PrintFrameTimes(const std::vector<double>& times) {
    std::printf("%s", kTimesTag);
    for (double t : times)
        std::printf(" %.4f", t);
    std::printf("\n");
    std::fflush(stdout);
}

// Runs command and returns the frame times it reported; exits when it failed.
inline std::vector<double> FrameTimesOf(const std::string& command) {
    FILE* child = popen(command.c_str(), "r");
    std::vector<double> times;
    std::string line;
    for (int c; child && (c = std::fgetc(child)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (line.rfind(kTimesTag, 0) == 0) {
            std::istringstream numbers(line.substr(std::strlen(kTimesTag)));
            for (double t; numbers >> t;)
                times.push_back(t);
        }
        line.clear();
    }
    if (!child || pclose(child) != 0 || times.empty()) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return times;
}

inline void ReportRow(const char* what, double vantor, double irrlicht) {
    std::printf("%-28s Vantor %8.2f ms  Irrlicht %8.2f ms  ratio %.2f\n", what, vantor, irrlicht,
                irrlicht / vantor);
}

// The parent's side: `rounds` runs of each engine, alternating, each its own child
// (program --engine NAME), then the median and 99th percentile of all frames of
// each engine. Each ratio says how many times faster Vantor is.
inline void RunSideBySide(const std::string& program, int rounds) {
    std::vector<double> vantor, irrlicht;
    for (int r = 1; r <= rounds; ++r) {
        const auto ours = FrameTimesOf(program + " --engine vantor");
        const auto theirs = FrameTimesOf(program + " --engine irrlicht");
        std::printf("round %d: median Vantor %.2f ms, Irrlicht %.2f ms\n", r, Quantile(ours, 0.5),
                    Quantile(theirs, 0.5));
        vantor.insert(vantor.end(), ours.begin(), ours.end());
        irrlicht.insert(irrlicht.end(), theirs.begin(), theirs.end());
    }
    std::printf("%zu frames each, frame-to-frame wall time:\n", vantor.size());
    ReportRow("frame median", Quantile(vantor, 0.5), Quantile(irrlicht, 0.5));
    ReportRow("frame 99th percentile", Quantile(vantor, 0.99), Quantile(irrlicht, 0.99));
}

// The whole of a side-by-side benchmark's main: as a child (--engine vantor or
// --engine irrlicht) it runs that engine's side, else it prints the title and
// runs both sides in turn.
inline int SideBySideMain(int argc, char** argv, const std::string& title, int rounds,
                          const std::function<void()>& vantor,
                          const std::function<void()>& irrlicht) {
    const std::string engine = argc == 3 && std::string(argv[1]) == "--engine" ? argv[2] : "";
    if (engine == "vantor") {
        vantor();
    } else if (engine == "irrlicht") {
        irrlicht();
    } else {
        std::printf("%s\n", title.c_str());
        RunSideBySide(std::filesystem::read_symlink("/proc/self/exe").string(), rounds);
    }
    return 0;
}

} // namespace bench
