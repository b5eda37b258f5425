// TPivot: an entity with no appearance of its own, used as an invisible parent
// that moves a group of entities together, or as a marker in the world.
#pragma once
#include <memory>

#include "core/entity.h"

class TPivot : public TEntity {
  public:
    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;
    int Update() override; // a pivot draws nothing

    static std::shared_ptr<TPivot> CreatePivot(const std::shared_ptr<TEntity>& parent);
};
