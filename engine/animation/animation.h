// TAnimation: poses a skinned mesh. It interpolates every bone's keys at a frame
// (or blends from the last pose towards a sequence's first keys), rebuilds the
// bone matrices and moves the vertices of the mesh's animation surfaces.
#pragma once
#include <memory>

class TEntity;
class TMesh;

class TAnimation {
  public:
    // Poses ent at frame, clamped into first..last; nothing unless ent is an
    // animated mesh. Keys are looked for within first..last; before the first key
    // or after the last, the frame holds the nearest one.
    static int AnimateMesh(const std::shared_ptr<TEntity>& ent, float frame, int first, int last);
    // A transition: each bone goes blend (0..1) of the way from its last pose to the
    // first keys of first..last. The last pose is kept.
    static int AnimateMesh2(const std::shared_ptr<TEntity>& ent, float blend, int first, int last);
    // Skins the animation surfaces: each weighted vertex is its rest position carried
    // by up to four bones' tform_mat, summed by weight (weights are not renormalised).
    static int VertexDeform(TMesh& mesh);
};
