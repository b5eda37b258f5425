// TBone: one joint of a skinned mesh's skeleton. It keeps its rest pose from the
// model file, its keyframes, and the matrices that carry the mesh's rest-pose
// vertices to their posed places. Bones are posed by TAnimation, not drawn.
#pragma once
#include <memory>

#include "core/entity.h"
#include "core/matrix.h"

class TAnimationKeys;

class TBone : public TEntity {
  public:
    // Rest pose as read: position (z negated), scale, Euler angles, and the file's
    // quaternion (w, x, y, z) unconverted.
    float n_px = 0.0f, n_py = 0.0f, n_pz = 0.0f;
    float n_sx = 0.0f, n_sy = 0.0f, n_sz = 0.0f;
    float n_rx = 0.0f, n_ry = 0.0f, n_rz = 0.0f;
    float n_qw = 0.0f, n_qx = 0.0f, n_qy = 0.0f, n_qz = 0.0f;
    std::shared_ptr<TAnimationKeys> keys; // none after FreeEntity
    TMatrix mat2;                         // pose in skeleton space: multiplied down the bones only
    TMatrix inv_mat;   // inverse of the rest pose in skeleton space (model loader)
    TMatrix tform_mat; // inv_mat then mat2: a rest-pose vertex to its posed place
    // The pose the last AnimateMesh gave the bone; transitions start from it.
    float kx = 0.0f, ky = 0.0f, kz = 0.0f;
    float kqw = 0.0f, kqx = 0.0f, kqy = 0.0f, kqz = 0.0f;

    TBone(); // mat is the identity, so that copies made under it keep their own

    // The copy's children first, then the copy under parent with mat = this bone's
    // mat on top of parent's; keys are copied deep.
    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;
    int Update() override; // nothing: bones are not drawn
    // Drops the keys. A bone in its skeleton keeps its place there (and in the
    // world and its mesh's bones), posed at rest with its children moving about it,
    // so the mesh stays whole. One without a parent, as when its parent is freed,
    // leaves the world as any entity does.
    int FreeEntity() override;
    // Nothing: posing updates a bone's children itself.
    static int UpdateBoneChildren();

    // Puts the bone at position (x, y, z), turned by the quaternion (qw, qx, qy, qz)
    // in the keys' axes, on its parent: mat on the parent's mat, mat2 on a parent
    // bone's mat2 (a bone under a mesh starts its skeleton), and tform_mat from
    // mat2 and inv_mat. Neither its fields nor its children change.
    void Place(float x, float y, float z, float qw, float qx, float qy, float qz);
    // Makes the current placement the rest pose: inv_mat undoes mat2, so tform_mat
    // carries every vertex to where it is.
    void TakeAsRest();
};
