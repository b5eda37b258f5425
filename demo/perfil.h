// Frame-time profile of a run (the demo's --profile option): each frame's time,
// the parts spent in the glow pass, the main render, the 2D layer and the
// scroller, and the fragments the renderer shaded, summarised per scene when the
// program ends.
#pragma once
#include <string>

namespace perfil {

enum Phase { GLOW, RENDER, LAYER_2D, SCROLLER, PHASES };

void Enable(const std::string& path); // profile this run; the summary goes to path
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
