// TVector: a 3-component vector with the usual arithmetic, and the angles that
// turn an entity to face along a direction given in user space.
#pragma once

class TVector {
  public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    static TVector Create(float x, float y, float z);
    TVector Copy() const;
    TVector Add(const TVector& v) const;
    TVector Subtract(const TVector& v) const;
    TVector Multiply(float f) const;
    TVector Divide(float f) const;
    float Dot(const TVector& v) const;
    TVector Cross(const TVector& v) const;
    int Normalize(); // in place; a zero vector becomes NaNs
    float Length() const;
    float SquaredLength() const;
    float SetLength(float len); // returns 0
    // Sort order: x first, then y, then z; 1 greater, -1 smaller, 0 equal.
    int Compare(const TVector& other) const;

    // Yaw and pitch, in degrees, at which an entity faces along (x, y, z).
    static float VectorYaw(float x, float y, float z);
    static float VectorPitch(float x, float y, float z);
};
