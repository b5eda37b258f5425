// 3DS loading beside Irrlicht 1.8 and lib3ds in the same run: the time to read
// each of the demo's models, the tests' textured cube and a generated model of
// 262,144 triangles, the median over many loads. Vantor (LoadMesh, then
// FreeEntity) and Irrlicht (getMesh, its mesh cache emptied each time) build
// meshes ready to draw, with normals; lib3ds (lib3ds_file_load, then
// lib3ds_file_free) only parses the file into its records, so its column is a
// floor rather than a like-for-like peer. Texture maps are decoded on the first
// load only, by Vantor's and Irrlicht's texture caches alike; lib3ds reads none.
// Standard output is sent to /dev/null while timing (Vantor's loader prints a few
// lines per model). Each ratio says how many times faster Vantor is.
// No display needed: build/bin/vantor_bench_load_3ds
#include <fcntl.h>
#include <lib3ds/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "fixtures_3ds.h"
#include "irrlicht_3ds_peer.h"
#include "vantor.h"
#include "writers/writer_3ds.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 3;               // the readers take turns, each this many times
constexpr double kRoundBudgetMs = 300.0; // per reader, file and round
constexpr int kMinLoads = 5, kMaxLoads = 300;

// Standard output goes to /dev/null while one lives.
class QuietOutput {
  public:
    QuietOutput() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietOutput() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

  private:
    int saved_;
};

// The times of single loads, as many as fit the budget within the bounds.
void Sample(const std::function<void()>& load, std::vector<double>& times) {
    const auto start = bench::Clock::now();
    for (int n = 0; n < kMaxLoads && (n < kMinLoads || bench::MillisSince(start) < kRoundBudgetMs);
         ++n) {
        const auto before = bench::Clock::now();
        load();
        times.push_back(bench::MillisSince(before));
    }
}

// A square grid of 128 x 128 cells (16,641 vertices, 32,768 triangles) per object,
// eight objects side by side, under one textured material.
Model3DS LargeModel() {
    constexpr int cells = 128, objects = 8;
    Model3DS model;
    model.materials = {{"Tiles", "baldosa.png"}};
    for (int o = 0; o < objects; ++o) {
        Object3DS object{"grid" + std::to_string(o), "Tiles", {}, {}, {}};
        for (int i = 0; i <= cells; ++i)
            for (int k = 0; k <= cells; ++k) {
                object.vertices.push_back({static_cast<float>(o * cells + i), 0.1f * ((i + k) % 7),
                                           static_cast<float>(k)});
                object.tex_coords.push_back({i / 8.0f, k / 8.0f});
            }
        for (int i = 0; i < cells; ++i)
            for (int k = 0; k < cells; ++k) {
                const auto a = static_cast<uint16_t>(i * (cells + 1) + k);
                const auto b = static_cast<uint16_t>(a + cells + 1);
                object.faces.push_back({a, static_cast<uint16_t>(a + 1), b});
                object.faces.push_back(
                    {b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1)});
            }
        model.objects.push_back(std::move(object));
    }
    return model;
}

// The tests' textured cube: one material with a map, one object of 12 triangles.
void SaveTestCube(const fs::path& dir) {
    using namespace fixture3ds;
    SavePixmapPNG(CreatePixmap(2, 2, PixelFormat::RGBA8888), (dir / "box.png").string());
    Save((dir / "cube.3ds").string(),
         File(Material("Box", Map(0xA200, "box.png")) + CubeObject("cube", "Box")));
}

int TrianglesOf(const MeshPtr& mesh) {
    int triangles = 0;
    for (int s = 1; s <= CountSurfaces(mesh); ++s)
        triangles += CountTriangles(GetSurface(mesh, s));
    return triangles;
}

void BenchFile(const fs::path& path, Irrlicht3DSPeer& irrlicht) {
    int ours = 0, theirs = 0;
    {
        QuietOutput quiet;
        MeshPtr mesh = LoadMesh(path.string());
        ours = TrianglesOf(mesh);
        FreeEntity(mesh);
        theirs = irrlicht.Load(path.string());
    }
    std::vector<double> vantor, irr, lib3ds;
    for (int r = 0; r < kRounds; ++r) {
        QuietOutput quiet;
        Sample([&] { FreeEntity(LoadMesh(path.string())); }, vantor);
        Sample([&] { irrlicht.Load(path.string()); }, irr);
        Sample([&] { lib3ds_file_free(lib3ds_file_load(path.string().c_str())); }, lib3ds);
    }
    const double v = bench::Quantile(vantor, 0.5), i = bench::Quantile(irr, 0.5),
                 l = bench::Quantile(lib3ds, 0.5);
    std::printf("%-14s %7d %7d  Vantor %8.3f ms  Irrlicht %8.3f ms  ratio %5.2f  lib3ds %8.3f ms  "
                "ratio %5.2f\n",
                path.filename().c_str(), ours, theirs, v, i, i / v, l, l / v);
}

} // namespace

int main() {
    const fs::path media = VANTOR_MEDIA_DIR;
    const fs::path dir = fs::temp_directory_path() / "vantor_load_3ds_bench";
    fs::create_directories(dir);
    SaveTestCube(dir);
    Save3DS(LargeModel(), dir / "large.3ds");
    fs::copy_file(media / "baldosa.png", dir / "baldosa.png", fs::copy_options::overwrite_existing);

    Irrlicht3DSPeer irrlicht;
    std::printf("%-14s %7s %7s  (triangles as Vantor and Irrlicht read them; median load times)\n",
                "file", "Vantor", "Irrl.");
    for (const char* name :
         {"nave2.3ds", "bola2.3ds", "cubo4.3ds", "suelo.3ds", "baldosa3.3ds", "shadow.3ds"})
        BenchFile(media / name, irrlicht);
    BenchFile(dir / "cube.3ds", irrlicht);
    BenchFile(dir / "large.3ds", irrlicht);
    fs::remove_all(dir);
    return 0;
}
