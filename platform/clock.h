// Time: the millisecond counter and periodic timers. In virtual mode time stands
// still except at each Flip(), which advances it by exactly 1/60 s, so a run is
// deterministic and as fast as the machine renders.
#pragma once
#include <cstdint>
#include <memory>

struct TTimer;
using TimerPtr = std::shared_ptr<TTimer>;

int MilliSecs();                       // milliseconds since start
TimerPtr CreateTimer(float hertz);     // periodic timer counting ticks
int TimerTicks(const TimerPtr& timer); // ticks since creation
void StopTimer(const TimerPtr& timer); // ticks freeze at their current count
void Delay(int millis);                // sleeps (no-op on the virtual clock)

void UseVirtualClock(bool on);
bool VirtualClockInUse();
void AdvanceVirtualClock(); // one 1/60 s step; called by Flip()
