// Points between object space and window space through a pass's matrices, with
// GLU's arithmetic step for step (no build links GLU). Column-major matrices; the
// viewport is x, y, width, height. Window depth runs 0 (near) to 1 (far).
#pragma once

namespace render {

// False where the point lies in the eye's plane (its w is 0).
bool ProjectWithMatrices(const double modelview[16], const double projection[16],
                         const int viewport[4], double x, double y, double z, double out[3]);
// False where the combined matrix has no inverse or the point maps to w = 0.
bool UnprojectWithMatrices(const double modelview[16], const double projection[16],
                           const int viewport[4], double wx, double wy, double wz, double out[3]);

} // namespace render
