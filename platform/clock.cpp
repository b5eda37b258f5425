// Real time comes from SDL's millisecond counter; virtual time counts flips. Every
// reading the program takes passes through the session, which records or replays it.
#include "platform/clock.h"

#include <SDL.h>

#include <vector>

#include "platform/clock_hooks.h"
#include "platform/session.h"

namespace {

bool virtual_clock = false;
int64_t virtual_frames = 0;

// Held in a function so that hooks added before main (a recording started from
// the environment) find it made.
std::vector<std::function<void()>>& FrameHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

constexpr int64_t VIRTUAL_FRAMES_PER_SECOND = 60;

ClockReading DeviceReading() {
    if (virtual_clock) return {virtual_frames, true};
    return {static_cast<int64_t>(SDL_GetTicks64()), false};
}

ClockReading ProgramReading() { return PassClockReading(DeviceReading()); }

// Time in milliseconds as a double, so timers can count exact fractions.
double NowMillis() { return ReadingMillis(ProgramReading()); }

int WholeMillis(ClockReading reading) {
    if (reading.in_frames)
        return static_cast<int>(reading.count * 1000 / VIRTUAL_FRAMES_PER_SECOND);
    return static_cast<int>(reading.count);
}

void EnsureTimerSubsystem() {
    if (!SDL_WasInit(SDL_INIT_TIMER)) SDL_InitSubSystem(SDL_INIT_TIMER);
}

} // namespace

struct TTimer {
    double start_ms = 0;
    double hertz = 0;
    bool stopped = false;
    int frozen_ticks = 0;
};

int MilliSecs() {
    EnsureTimerSubsystem();
    return WholeMillis(ProgramReading());
}

int DeviceMilliSecs() {
    EnsureTimerSubsystem();
    return WholeMillis(DeviceReading());
}

double ReadingMillis(ClockReading reading) {
    if (reading.in_frames) return reading.count * 1000.0 / VIRTUAL_FRAMES_PER_SECOND;
    return static_cast<double>(reading.count);
}

std::shared_ptr<TTimer> CreateTimer(float hertz) {
    EnsureTimerSubsystem();
    auto timer = std::make_shared<TTimer>();
    timer->start_ms = NowMillis();
    timer->hertz = hertz;
    return timer;
}

int TimerTicks(const std::shared_ptr<TTimer>& timer) {
    if (!timer) return 0;
    if (timer->stopped) return timer->frozen_ticks;
    // Computed from the clock rather than counted by a thread: a tick is never
    // lost, and on the virtual clock the count is exact.
    double elapsed = NowMillis() - timer->start_ms;
    return static_cast<int>(elapsed * timer->hertz / 1000.0 + 1e-9);
}

void StopTimer(const std::shared_ptr<TTimer>& timer) {
    if (!timer || timer->stopped) return;
    timer->frozen_ticks = TimerTicks(timer);
    timer->stopped = true;
}

void Delay(int millis) {
    if (virtual_clock || millis <= 0) return;
    SDL_Delay(static_cast<Uint32>(millis));
}

void UseVirtualClock(bool on) {
    virtual_clock = on;
    virtual_frames = 0;
}

bool VirtualClockInUse() { return virtual_clock; }

void AdvanceVirtualClock() {
    for (auto& hook : FrameHooks())
        hook();
    if (virtual_clock) ++virtual_frames;
}

void AddFrameHook(std::function<void()> hook) { FrameHooks().push_back(std::move(hook)); }
