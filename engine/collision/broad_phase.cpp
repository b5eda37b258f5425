/*
 * Sorts destination boxes into a uniform grid of cells so that a query reads only the cells its
 * box covers. Build copies the boxes, picks the cell size from the median entry, sizes one flat
 * array over the small entries with SizeGrid, and inserts each entry. Update moves one entry with
 * Remove then Insert under the same cell size and extent. Query gathers candidates from the always
 * list and the covered cells, marks each so it is met once, and sorts them. Cell size and extent
 * stay fixed until the next Build, so entries moved outside the extent collect in its border
 * cells.
 */
#include "collision/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace collision {

namespace {

// Keeps floor(v / cell) within int whatever the coordinate, and any range at most 2 * cell_limit +
// 1 cells per axis.
constexpr int cell_limit = (1 << 20) - 1; // cell numbers per axis, either side of 0
constexpr long max_entry_cells = 64;      // larger entries are always candidates
constexpr long max_query_cells = 512;     // larger queries look at every entry
constexpr long max_grid_cells = 1 << 18;  // larger extents take larger cells

bool Finite(const Box& box) {
    return std::isfinite(box.a.x) && std::isfinite(box.a.y) && std::isfinite(box.a.z) &&
           std::isfinite(box.b.x) && std::isfinite(box.b.y) && std::isfinite(box.b.z);
}

bool Empty(const Box& box) { return box.a.x > box.b.x || box.a.y > box.b.y || box.a.z > box.b.z; }

float LargestExtent(const Box& box) {
    const Vector size = box.b - box.a;
    return std::max({size.x, size.y, size.z});
}

} // namespace

// Ranges are inclusive: x0 == x1 is one cell, so a default Cells{} counts 1.
long BroadPhase::Count(const Cells& c) {
    return static_cast<long>(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) * (c.z1 - c.z0 + 1);
}

// With cell 2, v = -0.5 gives floor(-0.25) = -1 and v = 3.9 gives 1; huge values stop at plus or
// minus cell_limit.
int BroadPhase::CellOf(float v) const {
    const float c = std::floor(v / cell);
    return static_cast<int>(
        std::clamp(c, static_cast<float>(-cell_limit), static_cast<float>(cell_limit)));
}

BroadPhase::Cells BroadPhase::CellsOf(const Box& box) const {
    return {CellOf(box.a.x), CellOf(box.a.y), CellOf(box.a.z),
            CellOf(box.b.x), CellOf(box.b.y), CellOf(box.b.z)};
}

BroadPhase::Cells BroadPhase::Clamped(const Cells& c) const {
    // Clamping keeps every overlap of cell ranges: boxes that share a cell share
    // one after it too.
    const Cells& e = extent;
    return {std::clamp(c.x0, e.x0, e.x1), std::clamp(c.y0, e.y0, e.y1),
            std::clamp(c.z0, e.z0, e.z1), std::clamp(c.x1, e.x0, e.x1),
            std::clamp(c.y1, e.y0, e.y1), std::clamp(c.z1, e.z0, e.z1)};
}

// Row-major with x fastest: with x from -1 to 1 and y from 0 to 1, cell (0, 1, z0) is (0 * 2 + 1)
// * 3 + 1 = 4. Callers pass clamped cells, so the result lies within grid.
std::size_t BroadPhase::Index(int x, int y, int z) const {
    const auto nx = static_cast<std::size_t>(extent.x1 - extent.x0 + 1);
    const auto ny = static_cast<std::size_t>(extent.y1 - extent.y0 + 1);
    return (static_cast<std::size_t>(z - extent.z0) * ny +
            static_cast<std::size_t>(y - extent.y0)) *
               nx +
           static_cast<std::size_t>(x - extent.x0);
}

template <class Visit> void BroadPhase::ForEachCell(const Cells& cells, Visit visit) {
    const Cells c = Clamped(cells);
    for (int z = c.z0; z <= c.z1; ++z)
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x)
                visit(grid[Index(x, y, z)]);
}

void BroadPhase::Build(const std::vector<Box>& entry_boxes) {
    boxes = entry_boxes;
    // Every entry starts nowhere, and the marks and query counter restart, so no stale mark can
    // match a new query.
    always.clear();
    where.assign(boxes.size(), Where::nowhere);
    seen.assign(boxes.size(), 0);
    query_count = 0;

    // Cells about twice the size of a typical entry: most entries then lie in
    // one to eight cells, and a sweep of similar size looks at a few.
    std::vector<float> extents;
    // Empty and non-finite boxes take no part in choosing the size; with none left, or a median
    // extent of 0 (all points), cells stay 1 wide.
    for (const Box& box : boxes)
        if (Finite(box) && !Empty(box)) extents.push_back(LargestExtent(box));
    cell = 1.0f;
    if (!extents.empty()) {
        // nth_element finds the median in linear time; for an even count it takes the upper
        // middle.
        auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        std::nth_element(extents.begin(), middle, extents.end());
        if (*middle > 0.0f) cell = 2.0f * *middle;
    }
    SizeGrid();
    for (int e = 0; e < static_cast<int>(boxes.size()); ++e)
        Insert(e);
}

void BroadPhase::SizeGrid() {
    // The array spans the entries that go into cells, with cells made larger
    // until it holds no more than max_grid_cells.
    for (;;) {
        // Only entries that will go into cells widen the span; larger ones are always candidates
        // and would only stretch the array. Each pass recounts them, since larger cells can bring
        // more under max_entry_cells.
        Box span;
        for (const Box& box : boxes)
            if (Finite(box) && !Empty(box) && Count(CellsOf(box)) <= max_entry_cells)
                span.Update(box.a), span.Update(box.b);
        // With no such entries the array is the single cell at 0.
        extent = Empty(span) ? Cells{} : CellsOf(span);
        if (Count(extent) <= max_grid_cells) break;
        cell *= 2.0f;
    }
    // Clearing each list rather than replacing it keeps its capacity for the next build.
    grid.resize(static_cast<std::size_t>(Count(extent)));
    for (auto& entries : grid)
        entries.clear();
}

void BroadPhase::Insert(int entry) {
    const Box& box = boxes[entry];
    if (Empty(box)) {
        where[entry] = Where::nowhere;
        return;
    }
    // CellsOf is only called on finite boxes; a non-finite box goes straight to always.
    const Cells c = Finite(box) ? CellsOf(box) : Cells{};
    if (!Finite(box) || Count(c) > max_entry_cells) {
        where[entry] = Where::always;
        always.push_back(entry);
        return;
    }
    where[entry] = Where::grid;
    // Cells past the extent are clamped, so an entry moved out of the span lands in the border
    // cells.
    ForEachCell(c, [entry](std::vector<int>& entries) { entries.push_back(entry); });
}

void BroadPhase::Remove(int entry) {
    // An always entry appears once in always; a nowhere entry is in no list.
    if (where[entry] == Where::always) std::erase(always, entry);
    if (where[entry] != Where::grid) return;
    ForEachCell(CellsOf(boxes[entry]),
                [entry](std::vector<int>& entries) { std::erase(entries, entry); });
}

void BroadPhase::Update(int entry, const Box& box) {
    const Box& old = boxes[entry];
    // An unchanged box skips the list edits.
    if (old.a == box.a && old.b == box.b) return;
    // Remove finds the cells from the stored box, so it must run before the new box is written.
    Remove(entry);
    boxes[entry] = box;
    Insert(entry);
}

void BroadPhase::Query(const Box& query, std::vector<int>& found) {
    found.clear();
    // seen holds the number of the query that last met each entry; when the counter wraps to 0 the
    // marks are cleared so an old mark cannot equal a new number.
    if (++query_count == 0) { // wrapped: forget every mark
        std::fill(seen.begin(), seen.end(), 0);
        query_count = 1;
    }
    const auto consider = [&](int entry) {
        // An entry lying in several cells is considered once per query.
        if (seen[entry] == query_count) return;
        seen[entry] = query_count;
        // Always entries are candidates without a box test.
        if (where[entry] == Where::always || boxes[entry].Overlaps(query)) found.push_back(entry);
    };
    for (int entry : always)
        consider(entry);
    const Cells c = Finite(query) ? CellsOf(query) : Cells{};
    // A huge or non-finite query reads every placed entry instead of walking cells; always entries
    // were already marked above.
    if (!Finite(query) || Count(c) > max_query_cells) {
        for (int entry = 0; entry < static_cast<int>(boxes.size()); ++entry)
            if (where[entry] != Where::nowhere) consider(entry);
    } else {
        ForEachCell(c, [&](const std::vector<int>& entries) {
            for (int entry : entries)
                consider(entry);
        });
    }
    // Cells yield entries in no set order; sorting restores destination-list order.
    std::sort(found.begin(), found.end());
}

} // namespace collision
