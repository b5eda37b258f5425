// TQuaternion: rotation quaternions for the animation system and the model loader.
// The class functions work on plain floats (w, x, y, z) and never read the fields.
#pragma once

class TMatrix;

class TQuaternion {
  public:
    float w = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;

    // Writes the rotation into the upper 3 x 3 part of mat and sets grid[3][3] to 1;
    // the rest of row 3 and column 3 is left as it was. Entries within ±0.0001 of
    // zero become exactly zero. The quaternion is not normalised first.
    static int QuatToMat(float w, float x, float y, float z, TMatrix& mat);
    // Pitch, yaw and roll in degrees of the matrix QuatToMat builds.
    static int QuatToEuler(float w, float x, float y, float z, float& pitch, float& yaw,
                           float& roll);
    // Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc,
    // linear when the two are nearly parallel. Returns 1, with c = a, when a and b
    // are equal within 0.001 per component; otherwise 0.
    static int Slerp(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3,
                     float& c0, float& c1, float& c2, float& c3, float t);
};
