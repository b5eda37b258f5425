#include "geometry/weld_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are 2^-16 wide (about fifteen tolerances) and centred on the multiples of
// that, so round coordinates sit in the middle of one. A power of two keeps the
// scaling exact.
constexpr double cells_per_unit = 65536.0;
// Two positions within the tolerance differ by at most the tolerance and half a unit
// in the last place of their float difference: less than 1.01 tolerances. That far
// from a cell's edge, as a fraction of the cell, a partner may lie across it.
constexpr double reach = 1.01 * TWeldGrid::tolerance * cells_per_unit;
// Cells beyond are taken as the edge cell. Floats that far out lie far more than the
// tolerance apart, so only equal ones weld there and sharing a cell costs only compares.
constexpr double edge = 4.0e18;

// A position's cell on one axis, and the neighbours its partners may lie in.
struct AxisCell {
    std::int64_t index;
    int below; // -1 when near the lower edge, else 0
    int above; // 1 when near the upper edge, else 0
};

AxisCell Locate(float v) {
    const double scaled = static_cast<double>(v) * cells_per_unit + 0.5;
    const double index = std::floor(scaled);
    const double offset = scaled - index;
    return {static_cast<std::int64_t>(std::clamp(index, -edge, edge)), offset < reach ? -1 : 0,
            offset > 1.0 - reach ? 1 : 0};
}

bool WithinTolerance(const TWeldGrid::Vec3& a, const TWeldGrid::Vec3& b) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(a[k] - b[k]) <= TWeldGrid::tolerance)) return false;
    return true;
}

bool SameCell(const std::array<std::int64_t, 3>& a, const std::array<std::int64_t, 3>& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

std::size_t Hash(const std::array<std::int64_t, 3>& cell) {
    std::uint64_t h = 0;
    for (const std::int64_t c : cell)
        h = (h ^ (h >> 32) ^ static_cast<std::uint64_t>(c)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

} // namespace

TWeldGrid::TWeldGrid(int count) {
    welded_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    std::size_t slots = 16;
    while (slots < 2 * welded_.capacity())
        slots *= 2;
    table_.assign(slots, -1);
}

int TWeldGrid::Weld(const Vec3& p) {
    const int index = Count();
    // Not even within tolerance of itself: it welds alone and needs no cell.
    if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) {
        welded_.push_back({p, {}});
        return index;
    }
    const AxisCell x = Locate(p[0]), y = Locate(p[1]), z = Locate(p[2]);
    int found = -1;
    for (int dx = x.below; dx <= x.above; ++dx)
        for (int dy = y.below; dy <= y.above; ++dy)
            for (int dz = z.below; dz <= z.above; ++dz)
                found = FirstNear(p, {x.index + dx, y.index + dy, z.index + dz}, found);
    if (found >= 0) return found;
    welded_.push_back({p, {x.index, y.index, z.index}});
    AddToCell(index);
    return index;
}

// A cell lists its welded positions newest first.
int TWeldGrid::FirstNear(const Vec3& p, const Cell& cell, int best) const {
    for (int i = table_[SlotOf(cell)]; i >= 0; i = welded_[i].next)
        if ((best < 0 || i < best) && WithinTolerance(welded_[i].position, p)) best = i;
    return best;
}

std::size_t TWeldGrid::SlotOf(const Cell& cell) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = Hash(cell) & mask;; slot = (slot + 1) & mask) {
        const int newest = table_[slot];
        if (newest < 0 || SameCell(welded_[newest].cell, cell)) return slot;
    }
}

void TWeldGrid::AddToCell(int index) {
    if (2 * (cells_used_ + 1) > static_cast<int>(table_.size())) Grow();
    int& newest = table_[SlotOf(welded_[index].cell)];
    if (newest < 0) ++cells_used_;
    welded_[index].next = newest;
    newest = index;
}

// The table stays at most half full, so a probe soon meets an empty slot.
void TWeldGrid::Grow() {
    std::vector<int> old(table_.size() * 2, -1);
    table_.swap(old);
    for (const int newest : old)
        if (newest >= 0) table_[SlotOf(welded_[newest].cell)] = newest;
}
