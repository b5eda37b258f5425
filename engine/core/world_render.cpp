// World rendering: every camera's pass, the render list that decides which meshes
// are drawn and in which order, distance fading, sprite matrices and the
// accumulation-buffer anti-aliasing around it all.
#include <algorithm>

#include "core/camera.h"
#include "core/global.h"
#include "core/light.h"
#include "geometry/mesh.h"
#include "geometry/sprite.h"
#include "platform/display.h"
#include "platform/image2d.h"
#include "render/device.h"

namespace {

void RenderCameras() {
    for (const auto& cam : TCamera::cam_list)
        if (!cam->Hidden()) TGlobal::RenderCamera(cam);
}

// The four parts of the drawing order, in the order they are drawn.
enum RenderGroup { GROUP_BACKGROUND, GROUP_OPAQUE, GROUP_TRANSPARENT, GROUP_OVERLAY };

RenderGroup GroupOf(const TGlobal::RenderListEntry& e) {
    if (e.order > 0) return GROUP_BACKGROUND;
    if (e.order < 0) return GROUP_OVERLAY;
    return e.alpha_order > 0.0f ? GROUP_TRANSPARENT : GROUP_OPAQUE;
}

bool DrawnBefore(const TGlobal::RenderListEntry& a, const TGlobal::RenderListEntry& b) {
    const RenderGroup ga = GroupOf(a), gb = GroupOf(b);
    if (ga != gb) return ga < gb;
    switch (ga) {
    case GROUP_BACKGROUND:
        if (a.order != b.order) return a.order > b.order;
        return a.added > b.added;
    case GROUP_OPAQUE:
        // Nearest first, so that the depth test turns away what lies behind before
        // it is shaded; the order changes no pixel of opaque meshes.
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.added > b.added;
    case GROUP_TRANSPARENT:
        if (a.alpha_order != b.alpha_order) return a.alpha_order > b.alpha_order;
        return a.added < b.added;
    case GROUP_OVERLAY:
        if (a.order != b.order) return a.order > b.order;
        return a.added < b.added;
    }
    return false;
}

} // namespace

int TGlobal::RenderWorld() {
    Flush2D(); // 2D drawn before the world stays under it
    if (GraphicsOpen()) FollowDisplaySize(GraphicsWidth(), GraphicsHeight()); // a resized window
    if (aa) return RenderWorldAA();
    RenderCameras();
    return 0;
}

int TGlobal::RenderWorldAA() {
    // Without an accumulation buffer (or passes) nothing could be averaged: draw once.
    const int passes = ACSIZE;
    if (passes <= 0 || !render::HasAccumulation()) {
        jitter = 0;
        RenderCameras();
        return 0;
    }
    render::ClearAccumulation();
    const float weight = 1.0f / static_cast<float>(passes);
    for (jitter = 0; jitter < passes; ++jitter) {
        RenderCameras();
        render::Accumulate(weight);
    }
    jitter = 0;
    render::ReturnAccumulation();
    return 0;
}

int TGlobal::RenderCamera(const std::shared_ptr<TCamera>& cam) {
    cam->Update();
    for (const auto& light : TLight::light_list)
        light->Update();

    // The list keeps its storage from pass to pass: built afresh each pass, it
    // would be allocated, grown and handed back to the system every frame, which
    // with tens of thousands of meshes costs more than filling it. It is emptied
    // after the pass so that it keeps no freed mesh alive.
    static RenderList list;
    for (const auto& ent : TEntity::entity_list) {
        // A plain cast first: most entities are turned away before a reference
        // to them as a mesh is needed.
        auto* candidate = dynamic_cast<TMesh*>(ent.get());
        if (!candidate || candidate->Hidden() || candidate->brush.alpha == 0.0f) continue;
        candidate->GetBounds();
        if (cam->EntityInFrustum(ent) == 0.0f) continue;
        const auto mesh = std::static_pointer_cast<TMesh>(ent);
        if (mesh->auto_fade == 1) AutoFade(cam, mesh);
        const float depth = cam->EntityDistanceSquared(mesh);
        mesh->alpha_order = mesh->Alpha() ? depth : 0.0f;
        RenderListAdd(mesh, list, depth);
    }
    SortRenderList(list);
    UpdateSprites(cam, list);
    for (const auto& entry : list)
        entry.mesh->Update();
    list.clear();
    return 0;
}

int TGlobal::AutoFade(const std::shared_ptr<TCamera>& cam, const std::shared_ptr<TMesh>& ent) {
    const float d = cam->EntityDistance(ent);
    if (d <= ent->fade_near)
        ent->fade_alpha = 0.0f;
    else if (d < ent->fade_far)
        ent->fade_alpha = (d - ent->fade_near) / (ent->fade_far - ent->fade_near);
    else
        ent->fade_alpha = 1.0f;
    return 0;
}

// Appending and sorting once gives the same order as inserting each mesh at its
// place, in O(n log n) rather than a walk of the list per mesh. The keys travel
// with the entry, so sorting never reaches into the meshes.
int TGlobal::RenderListAdd(const std::shared_ptr<TMesh>& mesh, RenderList& list, float depth) {
    list.push_back({mesh, static_cast<int>(list.size()), mesh->order, mesh->alpha_order, depth});
    return 0;
}

void TGlobal::SortRenderList(RenderList& list) { std::sort(list.begin(), list.end(), DrawnBefore); }

int TGlobal::UpdateSprites(const std::shared_ptr<TCamera>& cam, const RenderList& list) {
    for (const auto& entry : list)
        if (auto* sprite = dynamic_cast<TSprite*>(entry.mesh.get()))
            sprite->UpdateSpriteMatrix(*cam);
    return 0;
}
