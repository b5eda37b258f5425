// B3D loading and skinning speed beside Irrlicht 1.8 in the same run: the time to
// read a file into a skinned mesh (Vantor: LoadAnimMesh then FreeEntity; Irrlicht:
// getMesh, its mesh cache emptied each time) for the generated figure and for a
// tube of 3,000 triangles on a chain of eight bones written here at run time, and
// the time to pose that tube at a frame (SetAnimTime against animateMesh plus
// skinMesh); then a level-like mesh of about 1 MB whose one vertex list is shared
// by 100 surfaces, its load time and the most memory a load of it holds at once,
// beside its decoded size (the loaded surfaces' arrays, exactly sized). Each time
// is the median of five rounds in which the engines take turns, so that a busy
// moment of the shared machine falls on both; each ratio says how many times
// faster Vantor is.
// No display needed: build/bin/vantor_bench_b3d
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "irrlicht_b3d_peer.h"
#include "skinned_tube.h"
#include "vantor.h"
#include "writers/writer_b3d.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLoads = 200, kPoses = 5000, kLevelLoads = 20, kRounds = 5;
constexpr int kLevelSurfaces = 100, kPatchColumns = 10, kPatchRows = 20;
constexpr int kSides = 25, kRows = 60, kBones = 8, kFrames = 61;

using bench::MillisEach;

ModelB3D Tube() { return bench::SkinnedTube(kSides, kRows, kBones, kFrames); }

// A floor of kLevelSurfaces patches, each its own brush and its own run of the
// shared vertex list, kPatchColumns x kPatchRows vertices.
ModelB3D Level() {
    ModelB3D model;
    model.name = "level";
    for (int p = 0; p < kLevelSurfaces; ++p) {
        model.brushes.push_back({"patch" + std::to_string(p)});
        TrianglesB3D patch{p, {}};
        const int first = static_cast<int>(model.vertices.size());
        for (int row = 0; row < kPatchRows; ++row)
            for (int column = 0; column < kPatchColumns; ++column) {
                VertexB3D v;
                v.position = {static_cast<float>(p * kPatchColumns + column), 0,
                              static_cast<float>(row)};
                v.normal = {0, 1, 0};
                v.uv = {static_cast<float>(column), static_cast<float>(row)};
                model.vertices.push_back(v);
            }
        for (int row = 0; row + 1 < kPatchRows; ++row)
            for (int column = 0; column + 1 < kPatchColumns; ++column) {
                const int a = first + row * kPatchColumns + column, b = a + kPatchColumns;
                patch.corners.push_back({a, b, a + 1});
                patch.corners.push_back({a + 1, b, b + 1});
            }
        model.triangles.push_back(patch);
    }
    return model;
}

// Bytes the process holds through operator new, now and at most since the last
// reset, to measure what a load holds at its peak.
std::atomic<long long> held_bytes{0}, peak_bytes{0};

void ResetPeak() { peak_bytes = held_bytes.load(); }

// The loaded mesh's surfaces with their arrays exactly sized: 14 floats a vertex
// (position, normal, colour, two coordinate sets) and three 16-bit corners a triangle.
long long DecodedBytes(const MeshPtr& mesh) {
    long long bytes = 0;
    for (int s = 1; s <= CountSurfaces(mesh); ++s)
        bytes += 14LL * 4 * CountVertices(GetSurface(mesh, s)) +
                 3LL * 2 * CountTriangles(GetSurface(mesh, s));
    return bytes;
}

// The bytes the mesh's surfaces hold in their vertex and triangle arrays.
long long HeldBytes(const MeshPtr& mesh) {
    long long bytes = 0;
    for (const auto& surf : *mesh->surf_list) {
        for (const auto* values : {&surf->vert_coords, &surf->vert_norm, &surf->vert_col,
                                   &surf->vert_tex_coords0, &surf->vert_tex_coords1})
            bytes += static_cast<long long>(values->capacity() * sizeof(float));
        bytes += static_cast<long long>(surf->tris.capacity() * sizeof(surf->tris[0]));
    }
    return bytes;
}

void Report(const char* what, double ours, double theirs) {
    std::printf("%-34s Vantor %9.4f ms  Irrlicht %9.4f ms  ratio %.2f\n", what, ours, theirs,
                theirs / ours);
}

// Milliseconds per call of ours and of theirs, count calls a round, the engines
// taking turns for kRounds rounds; the medians are reported.
void SideBySide(const char* what, int count, const std::function<void(int)>& ours,
                const std::function<void(int)>& theirs) {
    std::vector<double> our_times, their_times;
    for (int round = 0; round < kRounds; ++round) {
        our_times.push_back(MillisEach(count, ours));
        their_times.push_back(MillisEach(count, theirs));
    }
    Report(what, bench::Quantile(our_times, 0.5), bench::Quantile(their_times, 0.5));
}

void BenchLoad(const char* what, const fs::path& path, IrrlichtB3DPeer& irrlicht) {
    SideBySide(
        what, kLoads, [&](int) { FreeEntity(LoadAnimMesh(path.string())); },
        [&](int) { irrlicht.Load(path.string()); });
}

} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const long long now = held_bytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peak_bytes.load();
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    held_bytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

int main() {
    const fs::path tube_path = fs::temp_directory_path() / "vantor_b3d_bench_tube.b3d";
    SaveB3D(Tube(), tube_path);
    IrrlichtB3DPeer irrlicht;
    BenchLoad("load figure.b3d", fs::path(VANTOR_MEDIA_DIR) / "figure.b3d", irrlicht);
    BenchLoad("load tube", tube_path, irrlicht);

    MeshPtr tube = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(tube_path.string()));
    irrlicht.Load(tube_path.string());
    int triangles = 0;
    for (int s = 1; s <= CountSurfaces(tube); ++s)
        triangles += CountTriangles(GetSurface(tube, s));
    // Frames spread over the whole animation, mostly between keys.
    auto frame_of = [](int i) { return 1.0f + static_cast<float>(i % 600) * 0.1f; };
    std::printf("Tube of %d triangles (Irrlicht %d), %d bones; %d loads, %d poses a round\n",
                triangles, irrlicht.TriangleCount(), kBones, kLoads, kPoses);
    SideBySide(
        "pose tube (one frame)", kPoses, [&](int i) { SetAnimTime(tube, frame_of(i)); },
        [&](int i) { irrlicht.Pose(frame_of(i) - 1); });
    fs::remove(tube_path);
    FreeEntity(tube);

    const fs::path level_path = fs::temp_directory_path() / "vantor_b3d_bench_level.b3d";
    SaveB3D(Level(), level_path);
    std::printf("Level of %d surfaces, %lld KB file; %d loads a round\n", kLevelSurfaces,
                static_cast<long long>(fs::file_size(level_path)) / 1024, kLevelLoads);
    SideBySide(
        "load level (100 surfaces)", kLevelLoads,
        [&](int) { FreeEntity(LoadAnimMesh(level_path.string())); },
        [&](int) { irrlicht.Load(level_path.string()); });
    irrlicht.Load(tube_path.string()); // no such file now: drops the level
    const long long before = held_bytes;
    ResetPeak();
    MeshPtr level = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(level_path.string()));
    const long long peak = peak_bytes - before, kept = held_bytes - before;
    const long long decoded = DecodedBytes(level);
    std::printf("%-34s %d surfaces, %lld KB decoded, peak %lld KB (%.2f x decoded), kept %lld "
                "KB, in surfaces %lld KB\n",
                "memory of one level load", CountSurfaces(level), decoded / 1024, peak / 1024,
                static_cast<double>(peak) / static_cast<double>(decoded), kept / 1024,
                HeldBytes(level) / 1024);
    FreeEntity(level);
    fs::remove(level_path);
    return 0;
}
