// Real time comes from SDL's millisecond counter; virtual time counts flips.
#include "platform/clock.h"

#include <SDL.h>

#include <vector>

#include "platform/clock_hooks.h"

namespace {

bool virtual_clock = false;
int64_t virtual_frames = 0;
std::vector<std::function<void()>> frame_hooks;

constexpr int64_t VIRTUAL_FRAMES_PER_SECOND = 60;

// Time in milliseconds as a double, so timers can count exact fractions.
double NowMillis() {
    if (virtual_clock) return virtual_frames * 1000.0 / VIRTUAL_FRAMES_PER_SECOND;
    return static_cast<double>(SDL_GetTicks64());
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
    if (virtual_clock) return static_cast<int>(virtual_frames * 1000 / VIRTUAL_FRAMES_PER_SECOND);
    return static_cast<int>(SDL_GetTicks64());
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
    for (auto& hook : frame_hooks)
        hook();
    if (virtual_clock) ++virtual_frames;
}

int64_t VirtualFrame() { return virtual_frames; }

void AddFrameHook(std::function<void()> hook) { frame_hooks.push_back(std::move(hook)); }
