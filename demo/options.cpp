#include "options.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool ParseCount(const char* text, int minimum, int& value) {
    std::string_view view(text);
    auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size() && value >= minimum;
}

void PrintUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--window] [--capture DIR] [--capture-every N] [--until TICK] "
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
        } else if (arg == "--until" && has_value && ParseCount(argv[i + 1], 0, options.until)) {
            ++i;
        } else {
            PrintUsage(argv[0]);
            return false;
        }
    }
    return true;
}
