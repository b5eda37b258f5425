// A band-limited oscillator for the synthesiser voices: sine, and saw and
// square waves whose steps are smoothed (polyBLEP) so high notes do not alias.
#pragma once

namespace music {

class Oscillator {
  public:
    enum class Shape { Sine, Saw, Square };

    // phase is where the cycle starts, in cycles (only its fraction counts).
    explicit Oscillator(Shape shape, double phase = 0);

    // The next sample, -1..1, advancing the phase by one frame at hertz.
    float Next(double hertz);

  private:
    Shape shape_;
    double phase_;
};

} // namespace music
