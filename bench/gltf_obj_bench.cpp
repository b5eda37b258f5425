// glTF and OBJ loading beside assimp 5.2 in the same run, and posing a skinned
// glTF beside the same model in B3D. Loading: Vantor's LoadAnimMesh then
// FreeEntity against assimp's ReadFile with the post-processing that matches what
// Vantor does (triangles, normals made when missing, four weights a vertex; for
// OBJ also corners merged and v turned). Files: the Blender exports the tests
// use, and a skinned tube of 20,000 triangles written here as .glb, .obj and .b3d.
// Each ratio says how many times faster Vantor is. Times are the thread's CPU
// time, which other programs sharing the machine do not lengthen.
// No display needed: build/bin/vantor_bench_gltf_obj
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "skinned_tube.h"
#include "vantor.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSides = 40, kRows = 250, kBones = 8, kFrames = 61;
constexpr int kPoses = 2000;

using bench::ThreadMillisEach;

ModelB3D Tube() { return bench::SkinnedTube(kSides, kRows, kBones, kFrames); }

// The bones of the chain, root first.
std::vector<const NodeB3D*> Chain(const ModelB3D& model) {
    std::vector<const NodeB3D*> chain;
    for (const NodeB3D* b = &model.bones[0]; b; b = b->children.empty() ? nullptr : &b->children[0])
        chain.push_back(b);
    return chain;
}

// The same tube as a binary glTF: glTF's axes are the engine's with z negated,
// and its triangles run the other way round. Frame f of the B3D keys is time
// (f - 1) / 60 s. The rest rotations are all the identity, so each inverse bind
// matrix is a translation.
void SaveGlb(const ModelB3D& model, const fs::path& path) {
    using nlohmann::json;
    std::vector<unsigned char> bin;
    json doc = {{"asset", {{"version", "2.0"}}},
                {"accessors", json::array()},
                {"bufferViews", json::array()}};
    auto add = [&](const void* data, std::size_t bytes, int component, const char* type,
                   std::size_t count) {
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}});
        const auto* p = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), p, p + bytes);
        while (bin.size() % 4)
            bin.push_back(0);
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", component},
                                    {"type", type},
                                    {"count", count}});
        return static_cast<int>(doc["accessors"].size()) - 1;
    };
    const auto chain = Chain(model);
    const std::size_t n = model.vertices.size();
    std::vector<float> positions, normals, uvs, weights(n * 4, 0.0f);
    std::vector<std::uint16_t> joints(n * 4, 0);
    std::vector<int> used(n, 0);
    for (const auto& v : model.vertices) {
        positions.insert(positions.end(), {v.position[0], v.position[1], -v.position[2]});
        normals.insert(normals.end(), {v.normal[0], v.normal[1], -v.normal[2]});
        uvs.insert(uvs.end(), {v.uv[0], v.uv[1]});
    }
    for (std::size_t b = 0; b < chain.size(); ++b)
        for (const auto& [vertex, weight] : chain[b]->weights) {
            const auto v = static_cast<std::size_t>(vertex);
            joints[v * 4 + static_cast<std::size_t>(used[v])] = static_cast<std::uint16_t>(b);
            weights[v * 4 + static_cast<std::size_t>(used[v]++)] = weight;
        }
    std::vector<std::uint32_t> indices;
    for (const auto& c : model.triangles[0].corners)
        indices.insert(indices.end(),
                       {static_cast<std::uint32_t>(c[2]), static_cast<std::uint32_t>(c[1]),
                        static_cast<std::uint32_t>(c[0])});
    json attributes = {{"POSITION", add(positions.data(), positions.size() * 4, 5126, "VEC3", n)},
                       {"NORMAL", add(normals.data(), normals.size() * 4, 5126, "VEC3", n)},
                       {"TEXCOORD_0", add(uvs.data(), uvs.size() * 4, 5126, "VEC2", n)},
                       {"JOINTS_0", add(joints.data(), joints.size() * 2, 5123, "VEC4", n)},
                       {"WEIGHTS_0", add(weights.data(), weights.size() * 4, 5126, "VEC4", n)}};
    const int index_accessor =
        add(indices.data(), indices.size() * 4, 5125, "SCALAR", indices.size());
    doc["meshes"] = {{{"primitives", {{{"attributes", attributes}, {"indices", index_accessor}}}}}};

    std::vector<float> inverse_bind;
    float height = 0;
    json nodes = {{{"name", "tube"}, {"mesh", 0}, {"skin", 0}}};
    json joint_nodes = json::array(), channels = json::array(), samplers = json::array();
    std::vector<float> times;
    for (const auto& key : chain[0]->keys)
        times.push_back(static_cast<float>(key.frame - 1) / 60.0f);
    const int time_accessor = add(times.data(), times.size() * 4, 5126, "SCALAR", times.size());
    for (std::size_t b = 0; b < chain.size(); ++b) {
        const NodeB3D& bone = *chain[b];
        height += bone.position[1];
        json node = {{"name", bone.name},
                     {"translation", {bone.position[0], bone.position[1], -bone.position[2]}}};
        if (b + 1 < chain.size()) node["children"] = {static_cast<int>(b) + 2};
        nodes.push_back(node);
        joint_nodes.push_back(static_cast<int>(b) + 1);
        const float ibm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -height, 0, 1};
        inverse_bind.insert(inverse_bind.end(), ibm, ibm + 16);
        std::vector<float> turns;
        for (const auto& key : bone.keys) {
            const auto& q = key.rotation; // w, x, y, z
            turns.insert(turns.end(), {q[1], q[2], -q[3], q[0]});
        }
        const int turn_accessor =
            add(turns.data(), turns.size() * 4, 5126, "VEC4", bone.keys.size());
        samplers.push_back({{"input", time_accessor}, {"output", turn_accessor}});
        channels.push_back({{"sampler", samplers.size() - 1},
                            {"target", {{"node", static_cast<int>(b) + 1}, {"path", "rotation"}}}});
    }
    doc["nodes"] = nodes;
    doc["scenes"] = {{{"nodes", {0, 1}}}};
    doc["skins"] = {{{"joints", joint_nodes},
                     {"inverseBindMatrices", add(inverse_bind.data(), inverse_bind.size() * 4, 5126,
                                                 "MAT4", chain.size())}}};
    doc["animations"] = {{{"samplers", samplers}, {"channels", channels}}};
    doc["buffers"] = {{{"byteLength", bin.size()}}};
    std::string text = doc.dump();
    while (text.size() % 4)
        text += ' ';
    std::ofstream out(path, std::ios::binary);
    auto word = [&](std::uint32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    word(0x46546C67), word(2),
        word(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    word(static_cast<std::uint32_t>(text.size())), word(0x4E4F534A);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    word(static_cast<std::uint32_t>(bin.size())), word(0x004E4942);
    out.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
}

// The tube's shape as OBJ: positions, coordinates (v turned up) and normals.
void SaveObj(const ModelB3D& model, const fs::path& path) {
    std::ofstream out(path);
    for (const auto& v : model.vertices)
        out << "v " << v.position[0] << ' ' << v.position[1] << ' ' << -v.position[2] << '\n';
    for (const auto& v : model.vertices)
        out << "vt " << v.uv[0] << ' ' << 1 - v.uv[1] << '\n';
    for (const auto& v : model.vertices)
        out << "vn " << v.normal[0] << ' ' << v.normal[1] << ' ' << -v.normal[2] << '\n';
    out << "o tube\n";
    for (const auto& c : model.triangles[0].corners) {
        out << 'f';
        for (const int k : {c[2], c[1], c[0]})
            out << ' ' << k + 1 << '/' << k + 1 << '/' << k + 1;
        out << '\n';
    }
}

void Report(const char* what, const char* peer, double ours, double theirs) {
    std::printf("%-30s Vantor %9.4f ms  %-8s %9.4f ms  ratio %.2f\n", what, ours, peer, theirs,
                theirs / ours);
}

// assimp's post-processing matched to what Vantor does with the file.
unsigned AssimpSteps(const fs::path& path) {
    if (path.extension() == ".obj")
        return aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
               aiProcess_GenSmoothNormals | aiProcess_FlipUVs;
    return aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_LimitBoneWeights;
}

void BenchLoad(const std::string& what, const fs::path& path, int loads) {
    const unsigned steps = AssimpSteps(path);
    // Once each before timing: the first texture load and file reads warm up.
    FreeEntity(LoadAnimMesh(path.string()));
    Assimp::Importer importer;
    if (!importer.ReadFile(path.string(), steps))
        std::printf("assimp cannot read %s: %s\n", path.c_str(), importer.GetErrorString());
    const double ours =
        ThreadMillisEach(loads, [&](int) { FreeEntity(LoadAnimMesh(path.string())); });
    const double theirs = ThreadMillisEach(loads, [&](int) {
        Assimp::Importer each;
        each.ReadFile(path.string(), steps);
    });
    Report(("load " + what).c_str(), "assimp", ours, theirs);
}

} // namespace

// A folder given on the command line keeps the tube's files, for profiling;
// --load FILE COUNT only loads FILE with Vantor COUNT times, and --assimp FILE
// COUNT with assimp, for a profiler to watch one reader on one file.
int main(int argc, char** argv) {
    if (argc == 4 && (std::string(argv[1]) == "--load" || std::string(argv[1]) == "--assimp")) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i) {
            if (std::string(argv[1]) == "--load") {
                FreeEntity(LoadAnimMesh(argv[2]));
            } else {
                Assimp::Importer importer;
                importer.ReadFile(argv[2], AssimpSteps(argv[2]));
            }
        }
        return 0;
    }
    const bool keep = argc > 1;
    const fs::path dir =
        keep ? fs::path(argv[1]) : fs::temp_directory_path() / "vantor_gltf_obj_bench";
    fs::create_directories(dir);
    const ModelB3D tube = Tube();
    SaveB3D(tube, dir / "tube.b3d");
    SaveGlb(tube, dir / "tube.glb");
    SaveObj(tube, dir / "tube.obj");

    const fs::path models = VANTOR_TEST_MODELS;
    for (const char* name : {"prop.glb", "character.glb", "hierarchy.gltf", "crate.obj"})
        BenchLoad(name, models / name, 200);
    BenchLoad("tube.glb (20,000 triangles)", dir / "tube.glb", 20);
    BenchLoad("tube.obj (20,000 triangles)", dir / "tube.obj", 20);

    // Posing: the same tube from the two files, at the same frames of its animation.
    auto b3d = LoadAnimMesh((dir / "tube.b3d").string());
    auto glb = LoadAnimMesh((dir / "tube.glb").string());
    auto frame_of = [](int i) { return static_cast<float>(i % 600) * 0.1f; };
    const double from_glb = ThreadMillisEach(kPoses, [&](int i) { SetAnimTime(glb, frame_of(i)); });
    const double from_b3d =
        ThreadMillisEach(kPoses, [&](int i) { SetAnimTime(b3d, 1 + frame_of(i)); });
    std::printf("Tube: %d bones; %d poses\n", kBones, kPoses);
    Report("pose tube: glTF vs B3D", "B3D", from_glb, from_b3d);
    if (!keep) fs::remove_all(dir);
    return 0;
}
