// Column-major 4 x 4 matrices, as OpenGL takes them: the one set of helpers for
// the device's projections (in double, as GLU works) and the shader back end's
// per-pass and per-draw transforms (in float, as GL's matrix stacks).
#pragma once

#include <cmath>

namespace render {

template <class T> void Identity(T m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? T(1) : T(0);
}

template <class T> bool IsIdentity(const T m[16]) {
    for (int i = 0; i < 16; ++i)
        if (m[i] != (i % 5 == 0 ? T(1) : T(0))) return false;
    return true;
}

// out = m * v (a column vector); the four products summed left to right.
template <class T> void Transform(const T m[16], const T v[4], T out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

// out = a * b, column by column; out may not alias a or b.
template <class T> void Multiply(const T a[16], const T b[16], T out[16]) {
    for (int c = 0; c < 4; ++c)
        Transform(a, &b[4 * c], &out[4 * c]);
}

// The inverse by cofactors, times the reciprocal of the determinant (GLU's steps,
// so unprojected points come out rounded alike); false for a singular matrix.
bool Invert(const double m[16], double out[16]);

// The inverse of m's upper 3 x 3 part, column-major, as the fixed-function
// pipeline computes it to carry normals into eye space (a normal's eye
// coordinate i is its dot product with column i): chosen by the kind of matrix
// (scale only, rotation only, or any other) and with the same float operations
// in the same order, so normals come out rounded as they do there. That matters
// where a nearest-filtered cube map is looked up exactly on a texel edge, as a
// flat floor's normal is at the centre of a face. The identity where the part is
// singular.
inline void NormalInverse(const float m[16], float out[9]) {
    const auto in = [m](int r, int c) { return m[c * 4 + r]; };
    const auto set = [out](int r, int c, float v) { out[c * 3 + r] = v; };
    const auto dot3 = [](const float* a, const float* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const auto square = [](float x) { return x * x; };
    const float tiny = square(1e-6f);
    for (int k = 0; k < 9; ++k)
        out[k] = k % 4 == 0 ? 1.0f : 0.0f;
    const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    bool general = !affine;
    if (affine && m[1] == 0.0f && m[2] == 0.0f && m[4] == 0.0f && m[6] == 0.0f && m[8] == 0.0f &&
        m[9] == 0.0f) {
        // Scale only: the reciprocals of the diagonal.
        if (m[0] == 0.0f || m[5] == 0.0f || m[10] == 0.0f) return;
        set(0, 0, 1.0f / m[0]);
        set(1, 1, 1.0f / m[5]);
        set(2, 2, 1.0f / m[10]);
        return;
    }
    bool uniform_scale = false;
    if (affine && m[2] == 0.0f && m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f && m[10] == 1.0f) {
        // Turned about z only.
        const float mm = m[0] * m[0] + m[1] * m[1], m4m4 = m[4] * m[4] + m[5] * m[5];
        const float mm4 = m[0] * m[4] + m[1] * m[5];
        general = square(mm - 1.0f) > tiny || square(m4m4 - 1.0f) > tiny || square(mm4) > tiny;
    } else if (affine) {
        const float c1 = dot3(m, m), c2 = dot3(m + 4, m + 4), c3 = dot3(m + 8, m + 8);
        const float d1 = dot3(m, m + 4);
        if (square(c1 - c2) < tiny && square(c1 - c3) < tiny)
            uniform_scale = square(c1 - 1.0f) > tiny;
        else
            general = true;
        if (square(d1) < tiny) {
            float cp[3] = {m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6],
                           m[0] * m[5] - m[1] * m[4]};
            for (int k = 0; k < 3; ++k)
                cp[k] -= m[8 + k];
            if (dot3(cp, cp) >= tiny) general = true;
        } else {
            general = true;
        }
    }
    if (!general) {
        // Rotation, perhaps with a uniform scale: the transpose over the scale squared.
        float scale = 1.0f;
        if (uniform_scale) {
            scale = in(0, 0) * in(0, 0) + in(0, 1) * in(0, 1) + in(0, 2) * in(0, 2);
            if (scale == 0.0f) return;
            scale = 1.0f / scale;
        }
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                set(r, c, uniform_scale ? scale * in(c, r) : in(c, r));
        return;
    }
    // Any other: cofactors over the determinant, whose positive and negative
    // terms are summed apart.
    float pos = 0.0f, neg = 0.0f;
    const auto add = [&](float t) { (t >= 0.0f ? pos : neg) += t; };
    add(in(0, 0) * in(1, 1) * in(2, 2));
    add(in(1, 0) * in(2, 1) * in(0, 2));
    add(in(2, 0) * in(0, 1) * in(1, 2));
    add(-in(2, 0) * in(1, 1) * in(0, 2));
    add(-in(1, 0) * in(0, 1) * in(2, 2));
    add(-in(0, 0) * in(2, 1) * in(1, 2));
    float det = pos + neg;
    if (std::fabs(det) < 1e-25f) return;
    det = 1.0f / det;
    set(0, 0, (in(1, 1) * in(2, 2) - in(2, 1) * in(1, 2)) * det);
    set(0, 1, -(in(0, 1) * in(2, 2) - in(2, 1) * in(0, 2)) * det);
    set(0, 2, (in(0, 1) * in(1, 2) - in(1, 1) * in(0, 2)) * det);
    set(1, 0, -(in(1, 0) * in(2, 2) - in(2, 0) * in(1, 2)) * det);
    set(1, 1, (in(0, 0) * in(2, 2) - in(2, 0) * in(0, 2)) * det);
    set(1, 2, -(in(0, 0) * in(1, 2) - in(1, 0) * in(0, 2)) * det);
    set(2, 0, (in(1, 0) * in(2, 1) - in(2, 0) * in(1, 1)) * det);
    set(2, 1, -(in(0, 0) * in(2, 1) - in(2, 0) * in(0, 1)) * det);
    set(2, 2, (in(0, 0) * in(1, 1) - in(1, 0) * in(0, 1)) * det);
}

} // namespace render
