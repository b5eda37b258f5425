// BroadPhase: a uniform grid over the world boxes of one rule's destinations, so
// that a sweep tests only the destinations whose box its own box reaches instead
// of every one. It only narrows the candidates: each is still met exactly by the
// kernel, in list order, so results are those of testing every destination. The
// cells are one array over where the entries stood when it was built; an entry
// or query beyond it lies in its border cells.
#pragma once
#include <vector>

#include "collision/kernel_math.h"

namespace collision {

class BroadPhase {
  public:
    // Entries are numbered by their place in the destination list. A box that is
    // not finite is always a candidate; an empty one never is.
    void Build(const std::vector<Box>& boxes);
    // Moves entry to a new box.
    void Update(int entry, const Box& box);
    // The entries whose box overlaps query, in increasing order.
    void Query(const Box& query, std::vector<int>& found);

  private:
    struct Cells {
        int x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    };
    enum class Where { nowhere, grid, always };

    float cell = 1.0f;
    Cells extent; // the cells the array holds
    std::vector<Box> boxes;
    std::vector<Where> where;
    std::vector<std::vector<int>> grid; // by Index; kept between builds
    std::vector<int> always;            // too large for the grid, or not finite
    std::vector<unsigned> seen;         // per entry: the query that last found it
    unsigned query_count = 0;

    static long Count(const Cells& cells);
    int CellOf(float v) const;
    Cells CellsOf(const Box& box) const;
    // cells narrowed to the array, and a cell's place in it.
    Cells Clamped(const Cells& cells) const;
    std::size_t Index(int x, int y, int z) const;
    void SizeGrid();
    void Insert(int entry);
    void Remove(int entry);
    // Calls visit with each array cell of cells.
    template <class Visit> void ForEachCell(const Cells& cells, Visit visit);
};

} // namespace collision
