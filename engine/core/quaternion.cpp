/*
 * Converts rotation quaternions to matrices and Euler angles, and interpolates between them.
 * QuatToEuler builds the matrix with QuatToMat and reads the angles from its entries, so the two
 * always agree. Slerp packs its separate floats into arrays so that one loop handles all four
 * components.
 */
#include "core/quaternion.h"

#include <array>
#include <cmath>

#include "core/degrees.h"
#include "core/matrix.h"

int TQuaternion::QuatToMat(float w, float x, float y, float z, TMatrix& mat) {
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z;
    const float wx = w * x, wy = w * y, wz = w * z;
    auto& g = mat.grid;
    g[0][0] = 1.0f - 2.0f * (yy + zz);
    g[0][1] = 2.0f * (xy - wz);
    g[0][2] = 2.0f * (xz + wy);
    g[1][0] = 2.0f * (xy + wz);
    g[1][1] = 1.0f - 2.0f * (xx + zz);
    g[1][2] = 2.0f * (yz - wx);
    g[2][0] = 2.0f * (xz - wy);
    g[2][1] = 2.0f * (yz + wx);
    g[2][2] = 1.0f - 2.0f * (xx + yy);
    g[3][3] = 1.0f;
    for (auto& row : g) {
        for (float& v : row) {
            if (v > -0.0001f && v < 0.0001f) v = 0.0f;
        }
    }
    return 0;
}

int TQuaternion::QuatToEuler(float w, float x, float y, float z, float& pitch, float& yaw,
                             float& roll) {
    TMatrix m;
    QuatToMat(w, x, y, z, m);
    const auto& g = m.grid;
    // For the identity quaternion (1, 0, 0, 0), row 2 is (0, 0, 1) and row 1 is (0, 1, 0), so
    // pitch, yaw and roll all come out as atan2 of 0 and 1, which is 0.
    pitch = static_cast<float>(ATan2Deg(g[2][1], std::sqrt(g[2][0] * g[2][0] + g[2][2] * g[2][2])));
    yaw = static_cast<float>(ATan2Deg(g[2][0], g[2][2]));
    roll = static_cast<float>(ATan2Deg(g[0][1], g[1][1]));
    return 0;
}

int TQuaternion::Slerp(float a0, float a1, float a2, float a3, float b0, float b1, float b2,
                       float b3, float& c0, float& c1, float& c2, float& c3, float t) {
    const std::array<float, 4> a = {a0, a1, a2, a3};
    std::array<float, 4> b = {b0, b1, b2, b3};
    const std::array<float*, 4> c = {&c0, &c1, &c2, &c3};

    bool equal = true;
    for (int k = 0; k < 4; k++)
        equal = equal && std::fabs(a[k] - b[k]) < 0.001f;
    if (equal) {
        for (int k = 0; k < 4; k++)
            *c[k] = a[k];
        // The result is copied from a unchanged, and the return of 1 marks this shortcut.
        return 1;
    }

    // Take the shorter arc: flip b when it points away from a.
    float cosom = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q give the same rotation, so negating b keeps the angle between them at most 90
    // degrees and the interpolation takes the shorter way.
    if (cosom <= 0.0f) {
        cosom = -cosom;
        for (float& v : b)
            v = -v;
    }

    float scale0 = 1.0f - t;
    float scale1 = t;
    // When cosom is near 1, sinom is near 0 and the division would blow up, so the linear weights
    // 1 - t and t are kept. For cosom = 0.5, omega is 60 degrees; at t = 0.5 each weight is sin 30
    // / sin 60, about 0.577.
    if (1.0f - cosom > 0.0001f) {
        const float omega = static_cast<float>(ACosDeg(cosom));
        const float sinom = static_cast<float>(SinDeg(omega));
        scale0 = static_cast<float>(SinDeg((1.0f - t) * omega) / sinom);
        scale1 = static_cast<float>(SinDeg(t * omega) / sinom);
    }
    for (int k = 0; k < 4; k++)
        *c[k] = scale0 * a[k] + scale1 * b[k];
    return 0;
}
