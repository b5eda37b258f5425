// Column-major 4 x 4 float matrices, as OpenGL takes them, for the transforms the
// shader back end computes once per pass or draw (in float, as GL's matrix stacks).
#pragma once

namespace render::shaders {

inline void Identity(float m[16]) {
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// out = a * b; out may not alias a or b.
inline void Multiply(const float a[16], const float b[16], float out[16]) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

// m times the column vector v.
inline void Transform(const float m[16], const float v[4], float out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

// The inverse transpose of m's upper 3 x 3 part, column-major, which carries
// normals into eye space; the identity where that part is singular.
inline void NormalMatrix(const float m[16], float out[9]) {
    const float a = m[0], b = m[4], c = m[8];
    const float d = m[1], e = m[5], f = m[9];
    const float g = m[2], h = m[6], i = m[10];
    const float cofactor[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                               -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                               b * f - c * e, -(a * f - c * d), a * e - b * d};
    const float det = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
    if (det == 0.0f) {
        for (int k = 0; k < 9; ++k)
            out[k] = k % 4 == 0 ? 1.0f : 0.0f;
        return;
    }
    // cofactor[row * 3 + col] is the cofactor of element (row, col); the inverse
    // transpose is cofactor / det, stored column by column.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[col * 3 + row] = cofactor[row * 3 + col] / det;
}

} // namespace render::shaders
