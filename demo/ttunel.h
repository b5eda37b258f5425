// ttunel: ten octagonal rings of coloured tiles on pivots, seven units apart,
// making a tunnel that the intro scrolls and twists.
#pragma once
#include <array>
#include <memory>

#include "vantor.h"

class ttunel {
  public:
    static constexpr int ANILLOS = 10;
    static constexpr int LADOS = 8;

    std::shared_ptr<TPivot> pivot;
    std::array<std::shared_ptr<TPivot>, ANILLOS> piv;
    std::array<std::array<std::shared_ptr<TEntity>, ANILLOS>, LADOS> baldosa; // [tile][ring]

    static std::unique_ptr<ttunel> crea(const std::shared_ptr<TEntity>& tile);
};
