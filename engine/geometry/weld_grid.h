// TWeldGrid: welds positions for smooth normals. Each position joins the first
// welded position before it that lies within the tolerance on every axis, or starts
// a new one; a hash grid finds the candidates without comparing every pair.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TWeldGrid {
  public:
    using Vec3 = std::array<float, 3>;
    // Positions closer than this on every axis weld.
    static constexpr float tolerance = 0.000001f;

    // Room for about count welded positions before the grid grows.
    explicit TWeldGrid(int count);

    // The index of the welded position p joins, counted from 0 in the order they
    // were started. Welding by tolerance is not transitive, so the first one in
    // that order wins, and a surface always welds the same way.
    int Weld(const Vec3& p);
    int Count() const { return static_cast<int>(welded_.size()); }

  private:
    using Cell = std::array<std::int64_t, 3>;
    struct Welded {
        Vec3 position;
        Cell cell;
        int next = -1; // the one started before it in the same cell
    };

    int FirstNear(const Vec3& p, const Cell& cell, int best) const;
    // The slot of the table that holds cell, or the empty slot where it would go.
    std::size_t SlotOf(const Cell& cell) const;
    void AddToCell(int index);
    void Grow();

    std::vector<Welded> welded_;
    std::vector<int> table_; // open addressing: the newest welded position of a cell, or -1
    int cells_used_ = 0;
};
