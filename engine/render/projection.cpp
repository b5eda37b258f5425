// Projection and its inverse with plain arithmetic in doubles: the object point is
// carried by the modelview and projection matrices, divided by w and mapped into
// the viewport; the inverse undoes those steps with the inverse of their product.
#include "render/projection.h"

#include "render/matrix4.h"

namespace render {

// Builds the adjugate in inv, one cofactor expansion per entry, before anything is written to out,
// so out may be the same array as m.
bool Invert(const double m[16], double out[16]) {
    double inv[16];
    // Each inv entry is a signed 3 x 3 minor of m; inv[0], inv[4], inv[8] and inv[12] pair with
    // m's first column for the determinant below.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The determinant is m's first column dotted with those four cofactors, expanded once rather
    // than computed apart.
    const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact zero fails; a nearly singular matrix still inverts, with very large entries.
    if (det == 0) return false;
    const double reciprocal = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] * reciprocal;
    return true;
}

// The point goes through the modelview, then the projection, then the divide by w and the viewport
// mapping, in that order.
bool ProjectWithMatrices(const double modelview[16], const double projection[16],
                         const int viewport[4], double x, double y, double z, double out[3]) {
    const double object[4] = {x, y, z, 1.0};
    double eye[4], clip[4];
    Transform(modelview, object, eye);
    Transform(projection, eye, clip);
    if (clip[3] == 0.0) return false;
    // Maps normalised coordinates from -1..1 to 0..1; for example, x/w = 0 gives 0.5, and a depth
    // of -1 (the near plane) gives 0.
    for (int i = 0; i < 3; ++i)
        clip[i] = clip[i] / clip[3] * 0.5 + 0.5;
    // With viewport {0, 0, 640, 480}, x = 0.5 lands on pixel 320. Depth takes no viewport term and
    // stays in 0..1.
    out[0] = clip[0] * viewport[2] + viewport[0];
    out[1] = clip[1] * viewport[3] + viewport[1];
    out[2] = clip[2];
    return true;
}

// Undoes ProjectWithMatrices in reverse order, through the single inverse of the combined matrix.
bool UnprojectWithMatrices(const double modelview[16], const double projection[16],
                           const int viewport[4], double wx, double wy, double wz, double out[3]) {
    double combined[16], inverse[16];
    // Projection times modelview, the order in which ProjectWithMatrices applies them to a point.
    Multiply(projection, modelview, combined);
    if (!Invert(combined, inverse)) return false;
    // Window coordinates back to -1..1; with viewport {0, 0, 640, 480}, wx = 320 gives 0, and wz =
    // 0 gives -1, the near plane.
    const double ndc[4] = {(wx - viewport[0]) / viewport[2] * 2 - 1,
                           (wy - viewport[1]) / viewport[3] * 2 - 1, wz * 2 - 1, 1.0};
    double object[4];
    Transform(inverse, ndc, object);
    // A w of 0 has no finite object point, so the call fails instead of dividing.
    if (object[3] == 0.0) return false;
    for (int i = 0; i < 3; ++i)
        out[i] = object[i] / object[3];
    return true;
}

} // namespace render
