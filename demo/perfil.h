// Profiles of a run (the demo's --profile and --profile-draws options), summarised
// per scene when the program ends.
// - Frame times: the wall time from one presented frame to the next, the cores the
//   process kept busy, and the time the program's thread spent in each phase and
//   in the flip, with nothing added that waits for the renderer; and the median
//   processor time of all the process's threads per frame, the work a frame costs,
//   which a busy host changes less than it changes the wall time.
// - Draws: each phase waits for the renderer at its edges, so its share of the
//   frame can be told apart (those times are inflated by the waiting); fragments
//   per frame, and on every 30th frame per draw call, with those of them that
//   passed the depth test (the fragments shaded, where depth is tested first).
#pragma once
#include <string>

namespace perfil {

enum Phase { GLOW, RENDER, LAYER_2D, SCROLLER, FLIP, PHASES };
enum Mode { FRAME_TIMES, DRAWS };

void Enable(const std::string& path, Mode mode); // the summary goes to path
bool Enabled();
void BeginFrame(int escena);
void BeginPhase(Phase phase);
void EndPhase(Phase phase);
void EndFrame();

// Times one phase for the length of a scope.
class PhaseTimer {
  public:
    explicit PhaseTimer(Phase phase) : phase_(phase) { BeginPhase(phase_); }
    ~PhaseTimer() { EndPhase(phase_); }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

  private:
    Phase phase_;
};

} // namespace perfil
