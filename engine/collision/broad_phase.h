// BroadPhase: a uniform grid over the world boxes of one rule's destinations, so
// that a sweep tests only the destinations whose box its own box reaches instead
// of every one. It only narrows the candidates: each is still met exactly by the
// kernel, in list order, so results are those of testing every destination.
#pragma once
#include <cstdint>
#include <unordered_map>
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
    using Key = std::uint64_t;
    struct Cells {
        int x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    };
    enum class Where { nowhere, grid, always };

    float cell = 1.0f;
    std::vector<Box> boxes;
    std::vector<Where> where;
    std::unordered_map<Key, std::vector<int>> grid;
    std::vector<int> always;    // too large for the grid, or not finite
    std::vector<unsigned> seen; // per entry: the query that last found it
    unsigned query_count = 0;

    static Key KeyOf(int x, int y, int z);
    static long Count(const Cells& cells);
    int CellOf(float v) const;
    Cells CellsOf(const Box& box) const;
    void Insert(int entry);
    void Remove(int entry);
};

} // namespace collision
