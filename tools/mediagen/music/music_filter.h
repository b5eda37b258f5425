// A resonant state-variable filter (the trapezoidal, zero-delay-feedback form)
// giving low-, band- and high-pass outputs at once; it stays stable while the
// cutoff sweeps, which the synthesiser's filter envelopes rely on.
#pragma once

namespace music {

class Filter {
  public:
    struct Output {
        float low, band, high;
    };

    // resonance is the filter's Q: 0.707 is flat, higher rings at the cutoff.
    Filter(double cutoff, double resonance) { Tune(cutoff, resonance); }

    void Tune(double cutoff, double resonance);
    Output Process(float input);

  private:
    double g_ = 0, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

} // namespace music
