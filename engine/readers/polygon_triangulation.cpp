#include "readers/polygon_triangulation.h"

#include <cmath>
#include <cstddef>

namespace {

struct Point {
    double x, y;
};

// Twice the signed area of a, b, c: positive when they turn counter-clockwise.
double Turn(Point a, Point b, Point c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Whether p lies inside triangle a, b, c (counter-clockwise) or on its edges.
bool InsideOrOn(Point p, Point a, Point b, Point c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

// The face laid flat, counter-clockwise: the two axes across the largest
// component of Newell's normal, swapped when that component is negative.
std::vector<Point> LayFlat(const std::vector<std::array<float, 3>>& corners) {
    double normal[3] = {0, 0, 0};
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % n];
        for (int k = 0; k < 3; ++k) {
            const int u = (k + 1) % 3, v = (k + 2) % 3;
            normal[k] += (static_cast<double>(a[u]) - b[u]) * (static_cast<double>(a[v]) + b[v]);
        }
    }
    int across = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(normal[k]) > std::fabs(normal[across])) across = k;
    int u = (across + 1) % 3, v = (across + 2) % 3;
    if (normal[across] < 0) std::swap(u, v);
    std::vector<Point> flat;
    flat.reserve(n);
    for (const auto& c : corners)
        flat.push_back({c[static_cast<std::size_t>(u)], c[static_cast<std::size_t>(v)]});
    return flat;
}

class EarClipper {
  public:
    explicit EarClipper(std::vector<Point> flat) : flat_(std::move(flat)) {
        for (std::size_t i = 0; i < flat_.size(); ++i)
            if (ring_.empty() || !Same(flat_[i], flat_[static_cast<std::size_t>(ring_.back())]))
                ring_.push_back(static_cast<int>(i));
        while (ring_.size() > 1 && Same(At(ring_.back()), At(ring_.front())))
            ring_.pop_back();
    }

    std::vector<std::array<int, 3>> Cut() {
        std::vector<std::array<int, 3>> triangles;
        while (ring_.size() >= 3) {
            const std::size_t ear = FindEar();
            const std::size_t n = ring_.size();
            triangles.push_back({ring_[(ear + n - 1) % n], ring_[ear], ring_[(ear + 1) % n]});
            ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(ear));
        }
        return triangles;
    }

  private:
    Point At(int corner) const { return flat_[static_cast<std::size_t>(corner)]; }

    // A corner that turns left (or goes straight on, cut as a flat triangle) with
    // no other corner of the ring inside its triangle; failing that (a face that crosses itself),
    // the corner turning most to the left, so every step removes one corner.
    std::size_t FindEar() const {
        const std::size_t n = ring_.size();
        std::size_t best = 0;
        double best_turn = -INFINITY;
        // From the second corner on, so a convex face is cut as a fan from its first
        // corner, its corners in the file's order: (0, 1, 2), (0, 2, 3), ...
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (k + 1) % n;
            const Point a = At(ring_[(i + n - 1) % n]), b = At(ring_[i]),
                        c = At(ring_[(i + 1) % n]);
            const double turn = Turn(a, b, c);
            if (turn >= 0 && Empty(i, a, b, c)) return i;
            if (turn > best_turn) best = i, best_turn = turn;
        }
        return best;
    }

    // No other corner of the ring inside or on the triangle, corners at the same
    // place as one of its own (a face touching itself) aside.
    bool Empty(std::size_t ear, Point a, Point b, Point c) const {
        const std::size_t n = ring_.size();
        for (std::size_t j = 0; j < n; ++j) {
            if (j == ear || j == (ear + 1) % n || j == (ear + n - 1) % n) continue;
            const Point p = At(ring_[j]);
            if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
            if (InsideOrOn(p, a, b, c)) return false;
        }
        return true;
    }

    std::vector<Point> flat_;
    std::vector<int> ring_; // corners not yet cut off, in order
};

} // namespace

std::vector<std::array<int, 3>>
TriangulatePolygon(const std::vector<std::array<float, 3>>& corners) {
    return EarClipper(LayFlat(corners)).Cut();
}
