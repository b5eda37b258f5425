// The collision kernel's value types: vectors, lines, planes, 3 x 3 matrices,
// transforms and axis-aligned boxes, all single precision and all in user space
// (left-handed, the space of PositionEntity). Plain values with inline operators.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace collision {

constexpr float EPSILON = 1e-6f;
constexpr float COLLISION_EPSILON = 0.001f;

struct Vector {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vector operator+(const Vector& v) const { return {x + v.x, y + v.y, z + v.z}; }
    Vector operator-(const Vector& v) const { return {x - v.x, y - v.y, z - v.z}; }
    Vector operator-() const { return {-x, -y, -z}; }
    Vector operator*(float f) const { return {x * f, y * f, z * f}; }
    Vector operator/(float f) const { return {x / f, y / f, z / f}; }
    bool operator==(const Vector&) const = default;
    float Dot(const Vector& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector Cross(const Vector& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
    Vector Normalized() const { return *this / Length(); }
};

// The point at parameter t is o + d * t.
struct Line {
    Vector o, d;

    Vector At(float t) const { return o + d * t; }
    Vector Nearest(const Vector& p) const { return At((p - o).Dot(d) / d.Dot(d)); }
};

// Points p with n . p + d = 0; the signed distance of p is n . p + d.
struct Plane {
    Vector n;
    float d = 0.0f;

    static Plane Through(const Vector& p0, const Vector& p1, const Vector& p2) {
        return At(p0, (p1 - p0).Cross(p2 - p0).Normalized());
    }
    static Plane At(const Vector& p, const Vector& normal) { return {normal, -normal.Dot(p)}; }
    float Distance(const Vector& p) const { return n.Dot(p) + d; }
    float T(const Line& line) const { return -Distance(line.o) / n.Dot(line.d); }
    Vector Nearest(const Vector& p) const { return p - n * Distance(p); }
    // The line where this plane meets q.
    Line Intersect(const Plane& q) const {
        const Vector u = n.Cross(q.n).Normalized();
        const Line across{Nearest(n * -d), n.Cross(u)};
        return {across.At(q.T(across)), u};
    }
};

// Columns i, j, k are the images of the three axes; a new matrix is the identity.
struct Matrix {
    Vector i{1, 0, 0}, j{0, 1, 0}, k{0, 0, 1};

    Vector operator*(const Vector& v) const { return i * v.x + j * v.y + k * v.z; }
    Matrix operator*(const Matrix& m) const { return {*this * m.i, *this * m.j, *this * m.k}; }
    Matrix Transposed() const { return {{i.x, j.x, k.x}, {i.y, j.y, k.y}, {i.z, j.z, k.z}}; }
    // By cofactors over the determinant.
    Matrix Inverse() const {
        const Vector r0 = j.Cross(k), r1 = k.Cross(i), r2 = i.Cross(j);
        const float det = i.Dot(r0);
        return Matrix{r0 / det, r1 / det, r2 / det}.Transposed();
    }
};

// p -> m * p + v.
struct Transform {
    Matrix m;
    Vector v;

    Vector operator*(const Vector& p) const { return m * p + v; }
    Transform operator*(const Transform& t) const { return {m * t.m, m * t.v + v}; }
    Line operator*(const Line& line) const {
        const Vector o = *this * line.o;
        return {o, *this * (line.o + line.d) - o};
    }
    Transform Inverse() const {
        const Matrix inverse = m.Inverse();
        return {inverse, -(inverse * v)};
    }
    // Each axis made unit length: the frame without its scale.
    Transform Unscaled() const {
        return {{m.i.Normalized(), m.j.Normalized(), m.k.Normalized()}, v};
    }
    // For a rotation matrix: the transpose is its inverse.
    Transform RigidInverse() const {
        const Matrix inverse = m.Transposed();
        return {inverse, -(inverse * v)};
    }
};

// Corners a (minimum) and b (maximum); a new box is empty.
struct Box {
    static constexpr float inf = std::numeric_limits<float>::infinity();
    Vector a{inf, inf, inf}, b{-inf, -inf, -inf};

    static Box Of(const Line& line) {
        Box box;
        box.Update(line.o);
        box.Update(line.At(1.0f));
        return box;
    }
    void Update(const Vector& p) {
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
    }
    void Expand(float r) {
        a = a - Vector{r, r, r};
        b = b + Vector{r, r, r};
    }
    // Bit 0 takes x from b, bit 1 y, bit 2 z; a clear bit takes a's.
    Vector Corner(int c) const { return {c & 1 ? b.x : a.x, c & 2 ? b.y : a.y, c & 4 ? b.z : a.z}; }
    // The box around the eight transformed corners.
    Box Transformed(const Transform& t) const {
        Box box;
        for (int c = 0; c < 8; ++c)
            box.Update(t * Corner(c));
        return box;
    }
    // Apart only when on some axis the larger minimum exceeds the smaller maximum,
    // so touching boxes overlap.
    bool Overlaps(const Box& o) const {
        return !(std::max(a.x, o.a.x) > std::min(b.x, o.b.x) ||
                 std::max(a.y, o.a.y) > std::min(b.y, o.b.y) ||
                 std::max(a.z, o.a.z) > std::min(b.z, o.b.z));
    }
};

} // namespace collision
