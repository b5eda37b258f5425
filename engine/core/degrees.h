// Trigonometry on degrees. Every angle in the engine is in degrees; the functions
// run in double precision and callers store the results as floats.
#pragma once
#include <cmath>

inline constexpr double deg_to_rad = 0.017453292519943295;
inline constexpr double rad_to_deg = 57.29577951308232;

inline double SinDeg(double a) { return std::sin(a * deg_to_rad); }
inline double CosDeg(double a) { return std::cos(a * deg_to_rad); }
inline double ACosDeg(double v) { return std::acos(v) * rad_to_deg; }
inline double ATanDeg(double v) { return std::atan(v) * rad_to_deg; }
inline double ATan2Deg(double y, double x) { return std::atan2(y, x) * rad_to_deg; }

// Values within ±0.0001 of zero count as zero when angles are read back from
// matrices, so that rounding noise does not flip an atan2 quadrant.
inline double SnapToZero(double v) { return (v >= -0.0001 && v <= 0.0001) ? 0.0 : v; }
