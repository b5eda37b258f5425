// Math commands: directions to angles forward to TVector, transforms between
// entity spaces to TEntity.
#include "vantor.h"

#include "core/entity.h"
#include "core/vector.h"

// Each command passes its arguments straight to a static TVector or TEntity method. TFormPoint,
// TFormVector and TFormNormal leave their result in TEntity's shared state, which TFormedX/Y/Z
// read back. Read them before any other transform call, AlignToVector excepted, since it restores
// them.
float VectorYaw(float x, float y, float z) { return TVector::VectorYaw(x, y, z); }

float VectorPitch(float x, float y, float z) { return TVector::VectorPitch(x, y, z); }

int TFormPoint(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest) {
    return TEntity::TFormPoint(x, y, z, src, dest);
}

int TFormVector(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest) {
    return TEntity::TFormVector(x, y, z, src, dest);
}

int TFormNormal(float x, float y, float z, const EntityPtr& src, const EntityPtr& dest) {
    return TEntity::TFormNormal(x, y, z, src, dest);
}

float TFormedX() { return TEntity::TFormedX(); }

float TFormedY() { return TEntity::TFormedY(); }

float TFormedZ() { return TEntity::TFormedZ(); }
