// The per-frame world update (collisions, then animation time and posing, then
// the placed sounds) and clearing the world of its entities and textures.
#include "animation/animation.h"
#include "collision/collision_pair.h"
#include "collision/pick.h"
#include "core/entity.h"
#include "core/global.h"
#include "core/listener.h"
#include "geometry/texture.h"

int TGlobal::UpdateWorld(float anim_speed) {
    TCollisionPair::UpdateCollisions();
    for (const auto& ent : TEntity::entity_list) {
        if (ent->anim != 0 && ent->anim_update == 1) StepAnimation(ent, anim_speed);
    }
    TListener::Update();
    return 0;
}

// During a transition anim_time is the blend fraction, which reaches 1 on the
// last transition frame; then the sequence plays from its first frame.
void TGlobal::StepAnimation(const std::shared_ptr<TEntity>& ent, float anim_speed) {
    const auto seq = static_cast<std::size_t>(ent->anim_seq);
    if (seq >= ent->anim_seqs_first.size() || seq >= ent->anim_seqs_last.size()) return;
    const int first = ent->anim_seqs_first[seq];
    const int last = ent->anim_seqs_last[seq];
    float& t = ent->anim_time;

    bool last_transition_frame = false;
    if (ent->anim_trans > 0) {
        --ent->anim_trans;
        last_transition_frame = ent->anim_trans == 1;
        // A transition of one frame has nothing to blend: the sequence starts now,
        // from its first frame rather than from the blend fraction.
        if (ent->anim_trans == 0) t = static_cast<float>(first);
    }
    if (ent->anim_trans > 0) {
        t += (1 - t) / static_cast<float>(ent->anim_trans);
        TAnimation::AnimateMesh2(ent, t, first, last);
        if (last_transition_frame) t = static_cast<float>(first);
        return;
    }

    TAnimation::AnimateMesh(ent, t, first, last);
    const float step = ent->anim_speed * anim_speed;
    const auto first_f = static_cast<float>(first), last_f = static_cast<float>(last);
    switch (ent->anim_mode) {
    case 0:
        ent->anim_update = 0;
        break;
    case 1:
        t += step;
        if (t > last_f) t = first_f + (t - last_f);
        break;
    case 2:
        if (ent->anim_dir == 1) {
            t += step;
            if (t > last_f) t -= step, ent->anim_dir = -1;
        }
        // Also on the frame that just turned.
        if (ent->anim_dir == -1) {
            t -= step;
            if (t < first_f) t += step, ent->anim_dir = 1;
        }
        break;
    case 3:
        t += step;
        if (t > last_f) t = last_f, ent->anim_mode = 0;
        break;
    default:
        break;
    }
}

// Each FreeEntity takes its entity (and the children) out of the list in
// constant time each, so the walk takes the front's whole tree, from its top,
// until none is left: a bone freed under a live parent would stay. The collision
// rules and the pick results go with the entities. The entity is held while it
// frees itself: the list may hold its last reference.
int TGlobal::ClearWorld(int entities, int, int textures) {
    if (entities != 0) {
        while (!TEntity::entity_list.empty()) {
            const auto front = TEntity::entity_list.front();
            auto ent = front;
            while (auto parent = ent->parent.lock())
                ent = parent;
            ent->FreeEntity();
            // One whose parent does not list it is not in that tree: free it alone.
            if (!TEntity::entity_list.empty() && TEntity::entity_list.front() == front) {
                front->parent.reset();
                front->FreeEntity();
            }
        }
        TCollisionPair::ClearCollisions();
        TPick::ClearPicks();
    }
    if (textures != 0) {
        const auto all = TTexture::tex_list;
        for (const auto& tex : all)
            tex->FreeTexture();
    }
    return 0;
}
