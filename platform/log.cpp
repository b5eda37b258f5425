// Standard output and the debug log. Every line is flushed at once so output
// interleaves correctly with other processes and survives an abrupt exit.
#include "log.h"

#include <cstdio>

namespace {
bool debug_log_enabled = false;

void WriteLine(std::FILE* out, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
} // namespace

void Print(const std::string& line) { WriteLine(stdout, line); }

void PrintError(const std::string& line) { WriteLine(stderr, line); }

void EnableDebugLog(bool on) { debug_log_enabled = on; }

bool DebugLogEnabled() { return debug_log_enabled; }

void DebugLog(const std::string& line) {
    if (debug_log_enabled) WriteLine(stderr, line);
}
