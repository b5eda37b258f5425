// The B3D loader and skinning beside Irrlicht 1.8's on the same files: the
// generated figure and the skinned fixtures. Both keep the file's coordinates as
// user space (left-handed, y up), so vertices compare as they stand; Irrlicht
// counts key frames from 0 where the file counts from 1, so our frame f is
// Irrlicht's f - 1. Files laid out as exporters write them are read by assimp 5.2
// as well: joints, triangles and posed bounds.
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "fixtures_b3d.h"
#include "irrlicht_b3d_peer.h"
#include "temp_path.h"
#include "vantor.h"
#include "world_fixture.h"

namespace fs = std::filesystem;
using namespace fixtureb3d;

namespace {

using Box = IrrlichtB3DPeer::Box;

struct Counts {
    int vertices = 0, triangles = 0;
};

Counts CountsOf(const MeshPtr& mesh) {
    Counts counts;
    for (int s = 1; s <= CountSurfaces(mesh); ++s) {
        counts.vertices += CountVertices(GetSurface(mesh, s));
        counts.triangles += CountTriangles(GetSurface(mesh, s));
    }
    return counts;
}

// The posed vertices of the animation surfaces (stored z negated), in world space.
Box PosedBounds(const std::shared_ptr<TMesh>& mesh) {
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (const auto& surf : mesh->anim_surf_list) {
        const auto& c = surf->vert_coords;
        for (std::size_t v = 0; v < static_cast<std::size_t>(surf->no_verts); ++v) {
            TFormPoint(c[3 * v], c[3 * v + 1], -c[3 * v + 2], mesh, nullptr);
            const IrrlichtB3DPeer::Point at{TFormedX(), TFormedY(), TFormedZ()};
            for (std::size_t k = 0; k < 3; ++k) {
                box.min[k] = std::min(box.min[k], at[k]);
                box.max[k] = std::max(box.max[k], at[k]);
            }
        }
    }
    return box;
}

void ExpectNear(const Box& ours, const Box& theirs, float tolerance) {
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(ours.min[k], theirs.min[k], tolerance) << "min, axis " << k;
        EXPECT_NEAR(ours.max[k], theirs.max[k], tolerance) << "max, axis " << k;
    }
}

struct Model {
    const char* name;
    std::string bytes; // written to a file; empty for the generated figure
    std::vector<float> frames;
    float tolerance;
};

// Keys from frame 1, Irrlicht's frame 0, where it adds no key of its own.
std::string TurningBone() {
    const std::vector<Vertex> vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
    const std::string mesh = Mesh(-1, Vrts(1, vertices) + Tris(-1, {{0, 1, 2}}));
    const float s = std::sqrt(0.5f);
    const std::string bone = Node("b", Bone({{0, 1}, {1, 1}, {2, 1}}) +
                                           Keys(4, {{1, {1, 0, 0, 0}}, {11, {s, 0, 0, s}}}));
    return File(Node("n", mesh + Anim(11) + bone));
}

// A bone placed and turned at rest, under a root node that is itself placed and
// turned, with keys that move and turn it. Every weight is whole: a vertex whose
// weights fall short of 1 is drawn towards the mesh's origin here, and towards the
// origin of the root's parent in Irrlicht, which bakes the root's placement in.
std::string PlacedAndTurned() {
    const std::vector<Vertex> vertices = {{{0, 0, 0}}, {{1, 0, 2}}, {{0, 1, 3}}, {{2, 2, 2}}};
    const std::string mesh = Mesh(-1, Vrts(1, vertices) + Tris(-1, {{0, 1, 2}, {1, 3, 2}}));
    Placement turned;
    turned.position = {1, 2, 3};
    turned.rotation = {0.8660254f, 0.1f, 0.4f, 0.2828427f};
    const std::string keys =
        Keys(1, {{1, {1, 2, 3}}, {9, {0, 4, -1}}}) +
        Keys(4, {{1, {0.8660254f, 0.1f, 0.4f, 0.2828427f}}, {9, {0.6f, 0, 0.8f, 0}}});
    const std::string bone = Node("b", turned, Bone({{0, 1}, {1, 1}, {2, 1}, {3, 1}}) + keys);
    Placement root;
    root.position = {5, -1, 2};
    root.rotation = {0.9238795f, 0, 0.3826834f, 0}; // 45 degrees about y
    return File(Node("n", root, mesh + Anim(9) + bone));
}

// As exporters write a figure: a root node turned a quarter about x (z up to y
// up), one vertex list shared by twelve surfaces (one brush each), a turned hip
// bone with a turned spine below it, keys numbered 1 to 11 under an ANIM count of
// 10, and the ANIM chunk after the bone nodes. Every weight is whole.
std::string ExportedFigure() {
    std::vector<Vertex> vertices;
    std::string tris;
    std::vector<Brush> brushes;
    for (int q = 0; q < 12; ++q) {
        const float x = static_cast<float>(q % 3), y = static_cast<float>(q / 3);
        for (const auto& [dx, dy] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}})
            vertices.push_back({{x + dx, y + dy, 0.1f * static_cast<float>(q)}});
        const int v = 4 * q;
        tris += Tris(q, {{v, v + 2, v + 1}, {v + 1, v + 2, v + 3}});
        brushes.push_back({"b" + std::to_string(q), {1, 1, 1, 1, 0}, 1, 0, {}});
    }
    std::vector<std::pair<int, float>> lower, upper;
    for (int v = 0; v < 48; ++v)
        (v < 24 ? lower : upper).push_back({v, 1.0f});
    const float s = std::sqrt(0.5f);
    Placement hip_at, spine_at, root_at;
    hip_at.position = {1, 0.5f, 0};
    hip_at.rotation = {0.9659258f, 0, 0, 0.2588190f}; // 30 degrees about z
    spine_at.position = {0, 2, 0.5f};
    spine_at.rotation = {0.9659258f, 0.2588190f, 0, 0};
    root_at.position = {0, 0, 3};
    root_at.rotation = {s, -s, 0, 0};
    const std::string hip_keys =
        Keys(1, {{1, {1, 0.5f, 0}}, {6, {1.5f, 1, 0}}, {11, {2, 0.5f, -1}}}) +
        Keys(4, {{1, {0.9659258f, 0, 0, 0.2588190f}}, {11, {0.8660254f, 0, 0.5f, 0}}});
    const std::string spine_keys = Keys(5, {{1, {0, 2, 0.5f, 0.9659258f, 0.2588190f, 0, 0}},
                                            {11, {0, 2.5f, 0.5f, 0.9238795f, 0, 0, 0.3826834f}}});
    const std::string spine = Node("spine", spine_at, Bone(upper) + spine_keys);
    const std::string hip = Node("hip", hip_at, Bone(lower) + hip_keys + spine);
    const std::string mesh = Mesh(-1, Vrts(1, vertices) + tris);
    return File(Brus(0, brushes) + Node("Armature", root_at, mesh + hip + Anim(10)));
}

// Each node's entity as "name<parent name", as the peer lists its joints.
std::vector<std::string> JointsOf(const std::shared_ptr<TEntity>& root) {
    std::vector<std::string> joints;
    std::vector<std::shared_ptr<TEntity>> open = {root};
    while (!open.empty()) {
        auto ent = open.back();
        open.pop_back();
        auto parent = ent->GetParent();
        joints.push_back(ent->EntityName() + "<" + (parent ? parent->EntityName() : ""));
        for (int c = 1; c <= ent->CountChildren(); ++c)
            open.push_back(ent->GetChild(c));
    }
    std::sort(joints.begin(), joints.end());
    return joints;
}

// assimp's reading of a B3D file: its node tree, its triangles and its skinned
// pose at a frame. assimp keeps the keys but does not pose, so the pose is worked
// out here: positions blend linearly and rotations by slerp between the keys
// around the frame, and before the first key (after the last) a joint holds it.
// Where assimp 5.2 reads the file otherwise than we do, nothing is compared:
//  - it gives every triangle corner its own vertex, so vertex counts differ;
//  - its animation keeps the ANIM chunk's frame count as its duration where keys
//    run past it (ours grows to the last key); its key times are the file's frames,
//    as ours are, so frames compare as they stand;
//  - it turns z round (right-handed), and its bones' offsets undo the mesh node's
//    placement along with theirs.
class AssimpB3D {
  public:
    explicit AssimpB3D(const std::string& path) : scene_(importer_.ReadFile(path, 0)) {}
    const aiScene* Scene() const { return scene_; }
    std::string Error() const { return importer_.GetErrorString(); }

    // Every node as "name<parent name", sorted.
    std::vector<std::string> Joints() const {
        std::vector<std::string> joints;
        std::function<void(const aiNode*)> walk = [&](const aiNode* node) {
            joints.push_back(std::string(node->mName.C_Str()) + "<" +
                             (node->mParent ? node->mParent->mName.C_Str() : ""));
            for (unsigned c = 0; c < node->mNumChildren; ++c)
                walk(node->mChildren[c]);
        };
        walk(scene_->mRootNode);
        std::sort(joints.begin(), joints.end());
        return joints;
    }

    int Triangles() const {
        int triangles = 0;
        for (unsigned m = 0; m < scene_->mNumMeshes; ++m)
            triangles += static_cast<int>(scene_->mMeshes[m]->mNumFaces);
        return triangles;
    }

    // The skinned vertices' bounds at the file's frame, in the file's axes.
    Box Bounds(float frame) const {
        std::map<std::string, aiMatrix4x4> local;
        std::function<void(const aiNode*)> collect = [&](const aiNode* node) {
            local[node->mName.C_Str()] = node->mTransformation;
            for (unsigned c = 0; c < node->mNumChildren; ++c)
                collect(node->mChildren[c]);
        };
        collect(scene_->mRootNode);
        for (unsigned a = 0; a < scene_->mNumAnimations; ++a)
            for (unsigned c = 0; c < scene_->mAnimations[a]->mNumChannels; ++c) {
                const aiNodeAnim& ch = *scene_->mAnimations[a]->mChannels[c];
                aiVector3D scale(1, 1, 1), position;
                aiQuaternion rotation;
                local[ch.mNodeName.C_Str()].Decompose(scale, rotation, position);
                if (ch.mNumPositionKeys)
                    position = Lerp(ch.mPositionKeys, ch.mNumPositionKeys, frame);
                if (ch.mNumRotationKeys)
                    rotation = Slerp(ch.mRotationKeys, ch.mNumRotationKeys, frame);
                local[ch.mNodeName.C_Str()] = aiMatrix4x4(scale, rotation, position);
            }
        std::map<std::string, aiMatrix4x4> global;
        std::map<unsigned, aiMatrix4x4> mesh_at; // each mesh's node, in the world
        std::function<void(const aiNode*, const aiMatrix4x4&)> walk =
            [&](const aiNode* node, const aiMatrix4x4& above) {
                const aiMatrix4x4 g = above * local[node->mName.C_Str()];
                global[node->mName.C_Str()] = g;
                for (unsigned m = 0; m < node->mNumMeshes; ++m)
                    mesh_at[node->mMeshes[m]] = above * node->mTransformation;
                for (unsigned c = 0; c < node->mNumChildren; ++c)
                    walk(node->mChildren[c], g);
            };
        walk(scene_->mRootNode, aiMatrix4x4());
        Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
        for (unsigned m = 0; m < scene_->mNumMeshes; ++m) {
            const aiMesh& mesh = *scene_->mMeshes[m];
            std::vector<aiVector3D> posed(mesh.mNumVertices, aiVector3D(0, 0, 0));
            // Its bones' offsets undo their whole rest placement, the mesh node's
            // included, so the vertices go into the world before them.
            const aiMatrix4x4 place = mesh_at[m];
            for (unsigned b = 0; b < mesh.mNumBones; ++b) {
                const aiBone& bone = *mesh.mBones[b];
                const aiMatrix4x4 carry = global[bone.mName.C_Str()] * bone.mOffsetMatrix * place;
                for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                    const aiVertexWeight& vw = bone.mWeights[w];
                    posed[vw.mVertexId] += (carry * mesh.mVertices[vw.mVertexId]) * vw.mWeight;
                }
            }
            for (const aiVector3D& p : posed) {
                const IrrlichtB3DPeer::Point at{p.x, p.y, -p.z}; // assimp turns z round
                for (std::size_t k = 0; k < 3; ++k) {
                    box.min[k] = std::min(box.min[k], at[k]);
                    box.max[k] = std::max(box.max[k], at[k]);
                }
            }
        }
        return box;
    }

  private:
    // The keys either side of frame and how far between them it lies.
    template <class KeyT>
    static std::pair<const KeyT*, const KeyT*> Around(const KeyT* keys, unsigned count, float frame,
                                                      float& t) {
        t = 0;
        if (frame <= keys[0].mTime) return {&keys[0], &keys[0]};
        for (unsigned k = 0; k + 1 < count; ++k)
            if (frame < keys[k + 1].mTime) {
                t = static_cast<float>((frame - keys[k].mTime) /
                                       (keys[k + 1].mTime - keys[k].mTime));
                return {&keys[k], &keys[k + 1]};
            }
        return {&keys[count - 1], &keys[count - 1]};
    }
    static aiVector3D Lerp(const aiVectorKey* keys, unsigned count, float frame) {
        float t = 0;
        const auto [a, b] = Around(keys, count, frame, t);
        return a->mValue + (b->mValue - a->mValue) * t;
    }
    static aiQuaternion Slerp(const aiQuatKey* keys, unsigned count, float frame) {
        float t = 0;
        const auto [a, b] = Around(keys, count, frame, t);
        aiQuaternion q;
        aiQuaternion::Interpolate(q, a->mValue, b->mValue, t);
        return q.Normalize();
    }

    Assimp::Importer importer_;
    const aiScene* scene_;
};

class LoaderB3DIrrlichtTest : public WorldTest {};

TEST_F(LoaderB3DIrrlichtTest, ExportedConventionsMatchIrrlichtAndAssimp) {
    const Model models[] = {
        {"exported figure", ExportedFigure(), {1, 2.5f, 6, 8.25f, 11}, 0.01f},
        {"exported strip", SkinnedStrip("", {1, true}), {1, 3.5f, 6, 11}, 0.01f},
    };
    const fs::path path = TempPath("vantor_b3d_irrlicht_exported.b3d");
    IrrlichtB3DPeer irrlicht;
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        std::ofstream(path, std::ios::binary)
            .write(model.bytes.data(), static_cast<long>(model.bytes.size()));
        ::testing::internal::CaptureStderr(); // the note on the keys past the count
        auto ours = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(path.string()));
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ours);
        ASSERT_TRUE(irrlicht.Load(path.string()));
        auto theirs = irrlicht.Joints();
        std::sort(theirs.begin(), theirs.end());
        EXPECT_EQ(JointsOf(ours), theirs);
        const Counts counts = CountsOf(ours);
        EXPECT_EQ(counts.vertices, irrlicht.VertexCount());
        EXPECT_EQ(counts.triangles, irrlicht.TriangleCount());
        const AssimpB3D assimp(path.string());
        ASSERT_TRUE(assimp.Scene()) << assimp.Error();
        EXPECT_EQ(JointsOf(ours), assimp.Joints());
        EXPECT_EQ(counts.triangles, assimp.Triangles());
        for (float frame : model.frames) {
            SCOPED_TRACE(frame);
            SetAnimTime(ours, frame);
            irrlicht.Pose(frame - 1);
            ExpectNear(PosedBounds(ours), irrlicht.Bounds(), model.tolerance);
            ExpectNear(PosedBounds(ours), assimp.Bounds(frame), model.tolerance);
        }
        // Moving the model moves its posed vertices, and nothing else.
        const Box before = PosedBounds(ours);
        MoveEntity(ours, 10, 0, 0);
        Box moved = before;
        moved.min[0] += 10, moved.max[0] += 10;
        ExpectNear(PosedBounds(ours), moved, 1e-4f);
        FreeEntity(ours);
    }
    fs::remove(path);
}

TEST_F(LoaderB3DIrrlichtTest, CountsAndPosedBoundsMatchIrrlicht) {
    const Model models[] = {
        // The walk and the wave. Not the idle: there the right arm has no key before
        // it, and Irrlicht holds the arm's first key where we wrap round to its
        // last. Between keys less than about 36 degrees apart Irrlicht blends
        // rotations linearly without renormalising, which shifts a leg's foot by
        // up to 5 mm; on the keys the poses agree.
        {"figure.b3d", "", {21, 31, 41, 51, 61, 62, 70, 78, 86, 92}, 1e-4f},
        {"figure.b3d", "", {25.5f, 36, 47.25f, 58}, 5e-3f},
        // Not frame 1: Irrlicht adds a copy of the first key at its frame 0 ahead
        // of the file's first key (its frame -1) in an unsorted list, so its first
        // pose there depends on the poses asked for before.
        {"skinned strip", SkinnedStrip(), {2, 3.5f, 10}, 1e-4f},
        {"turning bone", TurningBone(), {1, 4, 8.25f, 11}, 1e-4f},
        {"placed and turned", PlacedAndTurned(), {1, 2.5f, 5, 9}, 1e-4f},
    };
    const fs::path written = TempPath("vantor_b3d_irrlicht_test.b3d");
    IrrlichtB3DPeer irrlicht;
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        fs::path path = fs::path(VANTOR_MEDIA_DIR) / model.name;
        if (!model.bytes.empty()) {
            path = written;
            std::ofstream(path, std::ios::binary)
                .write(model.bytes.data(), static_cast<long>(model.bytes.size()));
        }
        auto ours = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(path.string()));
        ASSERT_TRUE(ours);
        ASSERT_TRUE(irrlicht.Load(path.string()));
        const Counts counts = CountsOf(ours);
        EXPECT_EQ(counts.vertices, irrlicht.VertexCount());
        EXPECT_EQ(counts.triangles, irrlicht.TriangleCount());
        for (float frame : model.frames) {
            SCOPED_TRACE(frame);
            SetAnimTime(ours, frame);
            irrlicht.Pose(frame - 1);
            ExpectNear(PosedBounds(ours), irrlicht.Bounds(), model.tolerance);
        }
        FreeEntity(ours);
    }
    fs::remove(written);
}

} // namespace
