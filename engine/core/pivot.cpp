/*
 * Creates pivots: CreatePivot registers a new one under its parent as "Pivot", and CopyEntity
 * copies the base entity state onto a fresh pivot.
 */
#include "core/pivot.h"

std::shared_ptr<TEntity> TPivot::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    auto copy = std::make_shared<TPivot>();
    CopyEntityBase(copy, parent);
    return copy;
}

int TPivot::Update() { return 0; }

std::shared_ptr<TPivot> TPivot::CreatePivot(const std::shared_ptr<TEntity>& parent) {
    auto pivot = std::make_shared<TPivot>();
    pivot->Register("Pivot", parent);
    return pivot;
}
