/*
 * Implements the bone: a copy keeps the pose, rest values, matrices and a deep copy of the keys;
 * Place rebuilds mat, mat2 and tform_mat from a local pose, and TakeAsRest sets inv_mat from mat2.
 * Place reads the parent's current matrices, so a parent placed afterwards leaves its children on
 * its old pose.
 */
#include "animation/bone.h"

#include "animation/animation_keys.h"
#include "core/quaternion.h"

TBone::TBone() { mat.LoadIdentity(); }

std::shared_ptr<TEntity> TBone::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    auto copy = std::make_shared<TBone>();
    StartCopy(copy, parent);
    copy->mat.Multiply(mat); // a bone's matrix is its pose, kept rather than rebuilt
    // The copy is shown even when the source bone is hidden.
    copy->hide = 0;

    copy->n_px = n_px, copy->n_py = n_py, copy->n_pz = n_pz;
    copy->n_sx = n_sx, copy->n_sy = n_sy, copy->n_sz = n_sz;
    copy->n_rx = n_rx, copy->n_ry = n_ry, copy->n_rz = n_rz;
    copy->n_qw = n_qw, copy->n_qx = n_qx, copy->n_qy = n_qy, copy->n_qz = n_qz;
    copy->keys = keys ? keys->Copy() : nullptr;
    copy->kx = kx, copy->ky = ky, copy->kz = kz;
    copy->kqw = kqw, copy->kqx = kqx, copy->kqy = kqy, copy->kqz = kqz;
    copy->mat2 = mat2;
    copy->inv_mat = inv_mat;
    copy->tform_mat = tform_mat;
    return copy;
}

int TBone::Update() { return 0; }

int TBone::FreeEntity() {
    keys.reset();
    if (parent.lock()) return 0;
    return TEntity::FreeEntity();
}

int TBone::UpdateBoneChildren() { return 0; }

void TBone::Place(float x, float y, float z, float qw, float qx, float qy, float qz) {
    TMatrix local;
    local.LoadIdentity();
    TQuaternion::QuatToMat(qw, qx, qy, qz, local);
    // Row 3 holds the translation, which is where VertexDeform reads it.
    local.grid[3][0] = x, local.grid[3][1] = y, local.grid[3][2] = z;
    mat = local;
    mat2 = local;
    if (auto above = parent.lock()) {
        mat = above->mat;
        mat.Multiply(local);
        if (auto parent_bone = std::dynamic_pointer_cast<TBone>(above)) {
            mat2 = parent_bone->mat2;
            mat2.Multiply(local);
        }
    }
    // tform_mat is mat2 combined with inv_mat, so right after TakeAsRest it leaves the vertices
    // where they are until the bone moves.
    tform_mat = mat2;
    tform_mat.Multiply(inv_mat);
}

void TBone::TakeAsRest() {
    inv_mat = mat2.Inverse();
    tform_mat = mat2;
    tform_mat.Multiply(inv_mat);
}
