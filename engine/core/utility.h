// TUtility: small numeric helpers for programs built on the engine.
#pragma once

class TUtility {
  public:
    // Moves current towards target by the fraction rate: current + (target - current) * rate.
    static float UpdateValue(float current, float target, float rate);
};
