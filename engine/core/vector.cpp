/*
 * Provides vector arithmetic in which each operation returns a new vector built by Create. The
 * exceptions are Normalize and SetLength, which change the vector in place. The static yaw and
 * pitch functions turn a direction into facing angles in degrees.
 */
#include "core/vector.h"

#include <cmath>

#include "core/degrees.h"

TVector TVector::Create(float x, float y, float z) {
    TVector v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

TVector TVector::Copy() const { return *this; }

TVector TVector::Add(const TVector& v) const { return Create(x + v.x, y + v.y, z + v.z); }

TVector TVector::Subtract(const TVector& v) const { return Create(x - v.x, y - v.y, z - v.z); }

TVector TVector::Multiply(float f) const { return Create(x * f, y * f, z * f); }

TVector TVector::Divide(float f) const { return Create(x / f, y / f, z / f); }

float TVector::Dot(const TVector& v) const { return x * v.x + y * v.y + z * v.z; }

TVector TVector::Cross(const TVector& v) const {
    return Create(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

int TVector::Normalize() {
    const float d = 1.0f / Length();
    x *= d;
    y *= d;
    z *= d;
    return 0;
}

float TVector::Length() const { return std::sqrt(SquaredLength()); }

float TVector::SquaredLength() const { return x * x + y * y + z * z; }

float TVector::SetLength(float len) {
    // Normalizing first means that (3, 4, 0) set to length 10 becomes (6, 8, 0), while a zero
    // vector gives NaNs.
    Normalize();
    x *= len;
    y *= len;
    z *= len;
    return 0.0f;
}

// Comparing (1, 5, 0) with (1, 2, 9) gives 1, because x ties and y decides.
int TVector::Compare(const TVector& other) const {
    const float mine[3] = {x, y, z};
    const float theirs[3] = {other.x, other.y, other.z};
    for (int k = 0; k < 3; k++) {
        if (mine[k] > theirs[k]) return 1;
        if (mine[k] < theirs[k]) return -1;
    }
    return 0;
}

// A direction of (0, 0, 1) gives yaw 0; (1, 0, 0) gives -90.
float TVector::VectorYaw(float x, float, float z) { return static_cast<float>(ATan2Deg(-x, z)); }

float TVector::VectorPitch(float x, float y, float z) {
    // Horizontal (0, 0, 1) gives atan2(1, 0) - 90 = 0; straight up (0, 1, 0) gives atan2(0, 1) -
    // 90 = -90.
    const double pitch = ATan2Deg(std::sqrt(x * x + z * z), y) - 90.0;
    return static_cast<float>(SnapToZero(pitch));
}
