/*
 * Parses the demo's command line into DemoOptions. A flag that takes a value only accepts it when
 * a next argument exists and is valid: a non-empty path, or a number that parses completely.
 * Otherwise the flag falls through to the usage branch and parsing fails. Tick ranges from
 * --capture-ticks are stored as inclusive pairs and later tested by CapturesTick.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Succeeds only when the whole text is a decimal int of at least minimum. Empty, "12x" or
// out-of-range text fails, though value may already be overwritten on failure: "12x" leaves 12
// there.
bool ParseCount(const char* text, int minimum, int& value) {
    std::string_view view(text);
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size() && value >= minimum;
}

// A comma-separated list of ticks and ranges of ticks such as 447-449,1304.
bool ParseTicks(const char* text, std::vector<std::pair<int, int>>& ranges) {
    std::string_view rest(text);
    while (true) {
        const std::string_view item = rest.substr(0, rest.find(','));
        const size_t dash = item.find('-');
        const std::string first(item.substr(0, dash));
        // A lone tick becomes a one-tick range, so "1304" gives (1304, 1304). A dash gives a span,
        // as "447-449" gives (447, 449), and its end must not be below its start.
        const std::string last(dash == std::string_view::npos ? first : item.substr(dash + 1));
        int from = 0, to = 0;
        if (!ParseCount(first.c_str(), 0, from) || !ParseCount(last.c_str(), from, to))
            return false;
        ranges.emplace_back(from, to);
        // An item with no comma after it is the last one. A trailing comma leaves an empty item,
        // which ParseCount rejects.
        if (item.size() == rest.size()) return true;
        rest.remove_prefix(item.size() + 1);
    }
}

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--window] [--capture DIR] [--capture-every N] [--capture-ticks LIST] "
                 "[--until TICK] "
                 "[--profile FILE] [--profile-draws FILE]\n",
                 program);
}

} // namespace

bool ParseOptions(int argc, char** argv, DemoOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool has_value = i + 1 < argc;
        if (arg == "--window") {
            options.window = true;
        } else if (arg == "--capture" && has_value && argv[i + 1][0] != '\0') {
            options.capture_dir = argv[++i];
        } else if (arg == "--profile" && has_value && argv[i + 1][0] != '\0') {
            options.profile = argv[++i];
        } else if (arg == "--profile-draws" && has_value && argv[i + 1][0] != '\0') {
            options.profile_draws = argv[++i];
        } else if (arg == "--capture-every" && has_value &&
                   ParseCount(argv[i + 1], 1, options.capture_every)) {
            ++i;
        } else if (arg == "--capture-ticks" && has_value &&
                   ParseTicks(argv[i + 1], options.capture_ticks)) {
            ++i;
        } else if (arg == "--until" && has_value && ParseCount(argv[i + 1], 0, options.until)) {
            ++i;
        } else {
            PrintUsage(argv[0]);
            return false;
        }
    }
    return true;
}

bool CapturesTick(const DemoOptions& options, int tick) {
    for (auto [from, to] : options.capture_ticks)
        if (tick >= from && tick <= to) return true;
    return false;
}
