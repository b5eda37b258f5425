// Frame time of RenderWorld over 5,000 small meshes, and the share of it spent
// building the render list (adding every visible mesh and putting the list in
// drawing order). For comparison it also times the same list built by walking a
// linked list for every insertion, and checks that both give the same order.
// Run it in a display: scripts/with-display build/bin/vantor_bench_render_list
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "bench_timing.h"
#include "core/camera.h"
#include "core/global.h"
#include "vantor.h"
#include "vantor_cube_grid.h"

namespace {

using bench::Clock;
using bench::MillisSince;
using MeshPtr = std::shared_ptr<TMesh>;

constexpr int kFrames = 20;

// The meshes one pass of cam draws, with alpha_order set as the pass sets it.
std::vector<MeshPtr> VisibleMeshes(const std::shared_ptr<TCamera>& cam,
                                   const std::vector<MeshPtr>& meshes) {
    cam->Update();
    std::vector<MeshPtr> visible;
    for (const auto& mesh : meshes) {
        mesh->GetBounds();
        if (cam->EntityInFrustum(mesh) == 0.0f) continue;
        mesh->alpha_order = mesh->Alpha() ? cam->EntityDistanceSquared(mesh) : 0.0f;
        visible.push_back(mesh);
    }
    return visible;
}

std::vector<MeshPtr> SortedList(const std::vector<MeshPtr>& visible) {
    TGlobal::RenderList list;
    for (const auto& mesh : visible)
        TGlobal::RenderListAdd(mesh, list);
    TGlobal::SortRenderList(list);
    std::vector<MeshPtr> order;
    for (const auto& entry : list)
        order.push_back(entry.mesh);
    return order;
}

// Insertion into a doubly linked list, one walk per mesh.
std::vector<MeshPtr> WalkedList(const std::vector<MeshPtr>& visible) {
    std::list<MeshPtr> list;
    for (const auto& mesh : visible) {
        const int order = mesh->order;
        const float alpha_order = mesh->alpha_order;
        if (order > 0 || (order == 0 && alpha_order <= 0.0f)) {
            const int limit = order > 0 ? order : 0;
            auto at = std::find_if(list.begin(), list.end(),
                                   [limit](const MeshPtr& m) { return m->order <= limit; });
            list.insert(at, mesh);
            continue;
        }
        auto after = std::find_if(list.rbegin(), list.rend(), [&](const MeshPtr& m) {
            if (order < 0) return m->order >= order;
            return m->order >= 0 && (m->alpha_order >= alpha_order || m->alpha_order == 0.0f);
        });
        list.insert(after.base(), mesh);
    }
    return {list.begin(), list.end()};
}

template <class Build> double TimeBuild(const Build& build, const std::vector<MeshPtr>& visible) {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        build(visible);
    return MillisSince(start) / kFrames;
}

} // namespace

int main() {
    Graphics3D(800, 600, 0, 2, 60);
    auto cam = CreateCamera();
    CameraRange(cam, 1, 500);
    auto meshes = BuildCubeGrid();

    RenderWorld(); // first frame fills the buffer objects
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        RenderWorld();
        glFinish();
        Flip(0);
    }
    const double frame_ms = MillisSince(start) / kFrames;

    const auto visible = VisibleMeshes(cam, meshes);
    const double sorted_ms = TimeBuild(SortedList, visible);
    const double walked_ms = TimeBuild(WalkedList, visible);
    const bool same = SortedList(visible) == WalkedList(visible);

    std::printf("meshes: %zu, visible: %zu\n", meshes.size(), visible.size());
    std::printf("frame: %.2f ms\n", frame_ms);
    std::printf("render list (append and sort): %.3f ms, %.1f%% of the frame\n", sorted_ms,
                100.0 * sorted_ms / frame_ms);
    std::printf("render list (walk per insertion): %.3f ms\n", walked_ms);
    std::printf("same drawing order: %s\n", same ? "yes" : "no");
    return same ? 0 : 1;
}
