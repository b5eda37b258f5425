// Models exported by Blender (tools/blender/export_test_models.py) read by our
// readers and by assimp side by side: the same triangles per node, the same node
// placement, and the same posed bounds for the skinned character.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <functional>
#include <map>

#include "geometry/mesh.h"
#include "geometry/surface.h"
#include "readers/loader_gltf.h"
#include "vantor.h"
#include "world_fixture.h"

namespace {

// Joins the model name to the VANTOR_TEST_MODELS directory.
std::string Model(const std::string& name) { return std::string(VANTOR_TEST_MODELS) + "/" + name; }

const aiScene* Read(Assimp::Importer& importer, const std::string& name) {
    // Triangulation makes assimp's face counts triangle counts, so they compare directly with
    // CountTriangles. On failure the scene is null and the error string is reported, and callers
    // ASSERT on it.
    const aiScene* scene = importer.ReadFile(Model(name), aiProcess_Triangulate);
    EXPECT_TRUE(scene) << importer.GetErrorString();
    return scene;
}

// Each named assimp node with its global matrix (glTF's axes) and triangle count.
struct NodeFacts {
    // The product of every ancestor's mTransformation and the node's own.
    aiMatrix4x4 global;
    // Faces summed over all meshes attached to the node.
    int triangles = 0;
};
std::map<std::string, NodeFacts> Facts(const aiScene* scene) {
    std::map<std::string, NodeFacts> facts;
    // Depth first: each node's global matrix is its parent's global times its local transform.
    // Nodes sharing a name overwrite earlier entries in the map.
    std::function<void(const aiNode*, const aiMatrix4x4&)> walk = [&](const aiNode* node,
                                                                      const aiMatrix4x4& above) {
        NodeFacts f;
        f.global = above * node->mTransformation;
        for (unsigned m = 0; m < node->mNumMeshes; ++m)
            f.triangles += static_cast<int>(scene->mMeshes[node->mMeshes[m]]->mNumFaces);
        facts[node->mName.C_Str()] = f;
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            walk(node->mChildren[c], f.global);
    };
    // The root starts from the identity matrix.
    walk(scene->mRootNode, aiMatrix4x4());
    return facts;
}

class BlenderModelsTest : public WorldTest {};

TEST_F(BlenderModelsTest, RotatedNodesSitWhereAssimpPutsThem) {
    Assimp::Importer importer;
    const aiScene* scene = Read(importer, "hierarchy.gltf");
    ASSERT_TRUE(scene);
    auto facts = Facts(scene);
    auto root = LoadAnimMesh(Model("hierarchy.gltf"));
    ASSERT_TRUE(root);
    for (const char* name : {"Base", "Arm", "Hand"}) {
        auto ent = std::dynamic_pointer_cast<TMesh>(FindChild(root, name));
        ASSERT_TRUE(ent) << name;
        const aiMatrix4x4& g = facts.at(name).global;
        // The world matrix holds glTF's axes, columns as rows.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(ent->mat.grid[c][r], g[r][c], 1e-4) << name << " " << r << c;
        EXPECT_EQ(ent->CountTriangles(), facts.at(name).triangles) << name;
    }
    // The hierarchy survives loading: Hand's parent entity is Arm.
    EXPECT_EQ(EntityName(FindChild(root, "Hand")->parent.lock()), "Arm");
    // Blender's z is up: the arm stands above the base.
    EXPECT_GT(EntityY(FindChild(root, "Arm"), 1), EntityY(FindChild(root, "Base"), 1));
}

TEST_F(BlenderModelsTest, TexturedPropAndObjCrateMatchAssimpsCounts) {
    // Each file gets a fresh importer. Triangles are summed over every assimp mesh and compared
    // with the total that LoadMesh builds.
    for (const char* name : {"prop.glb", "crate.obj"}) {
        Assimp::Importer importer;
        const aiScene* scene = Read(importer, name);
        ASSERT_TRUE(scene);
        int triangles = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
            triangles += static_cast<int>(scene->mMeshes[m]->mNumFaces);
        auto mesh = LoadMesh(Model(name));
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->CountTriangles(), triangles) << name;
    }
    // Textures included, though no display is open.
    auto prop = std::dynamic_pointer_cast<TMesh>(
        FindChild(TMesh::LoadAnimMesh(Model("prop.glb")), "Barrel"));
    ASSERT_TRUE(prop);
    auto brush = GetSurfaceBrush(GetSurface(prop, 1));
    ASSERT_TRUE(GetBrushTexture(brush)) << "the packed image";
    EXPECT_EQ(TextureWidth(GetBrushTexture(brush)), 8);
    EXPECT_NEAR(MeshHeight(prop), 1.5, 1e-4); // upright: Blender's z is the height

    auto crate = LoadAnimMesh(Model("crate.obj"));
    auto box = std::dynamic_pointer_cast<TMesh>(FindChild(crate, "Crate"));
    ASSERT_TRUE(box);
    // The OBJ's two materials become two surfaces.
    EXPECT_EQ(CountSurfaces(box), 2); // wood sides, metal top
    EXPECT_NEAR(MeshHeight(box), 1, 1e-4);
}

// assimp's pose of the character at time t (seconds) of an animation: every
// vertex carried by its bones' offset and animated global matrices.
std::array<float, 6> AssimpPosedBounds(const aiScene* scene, const aiAnimation& anim, double t) {
    // Rest transforms of every node, keyed by name, start out as the local matrices.
    std::map<std::string, aiMatrix4x4> local;
    std::function<void(const aiNode*)> collect = [&](const aiNode* node) {
        local[node->mName.C_Str()] = node->mTransformation;
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            collect(node->mChildren[c]);
    };
    collect(scene->mRootNode);
    // Converts seconds to ticks, using 1 tick per second when mTicksPerSecond is not positive. For
    // example, 0.5 s at 24 ticks per second is 12 ticks.
    const double ticks = t * (anim.mTicksPerSecond > 0 ? anim.mTicksPerSecond : 1);
    for (unsigned c = 0; c < anim.mNumChannels; ++c) {
        const aiNodeAnim& ch = *anim.mChannels[c];
        // Picks the key closest in time to ticks, keeping the earlier key on a tie, with no
        // interpolation between keys.
        auto nearest = [ticks](auto* keys, unsigned count) {
            unsigned best = 0;
            for (unsigned k = 0; k < count; ++k)
                if (std::fabs(keys[k].mTime - ticks) < std::fabs(keys[best].mTime - ticks))
                    best = k;
            return keys[best].mValue;
        };
        aiVector3D scale(1, 1, 1), position, unused;
        aiQuaternion rotation;
        // The rest matrix is decomposed so its scale is kept, since scale keys are not read. Only
        // position and rotation keys, where present, replace the rest values.
        local[ch.mNodeName.C_Str()].Decompose(scale, rotation, position);
        if (ch.mNumPositionKeys) position = nearest(ch.mPositionKeys, ch.mNumPositionKeys);
        if (ch.mNumRotationKeys) rotation = nearest(ch.mRotationKeys, ch.mNumRotationKeys);
        local[ch.mNodeName.C_Str()] = aiMatrix4x4(scale, rotation, position);
    }
    std::map<std::string, aiMatrix4x4> global;
    std::function<void(const aiNode*, const aiMatrix4x4&)> walk = [&](const aiNode* node,
                                                                      const aiMatrix4x4& above) {
        // Global matrices are rebuilt from the animated locals, parent first.
        global[node->mName.C_Str()] = above * local[node->mName.C_Str()];
        for (unsigned c = 0; c < node->mNumChildren; ++c)
            walk(node->mChildren[c], global[node->mName.C_Str()]);
    };
    walk(scene->mRootNode, aiMatrix4x4());
    // Mins start at FLT_MAX and maxes at -FLT_MAX, so the first vertex sets both sides of the box.
    std::array<float, 6> box = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        // Linear blend skinning: each vertex starts at zero and adds each bone's weight times
        // global, then offset, then the rest position. A vertex with no weights stays at the
        // origin.
        std::vector<aiVector3D> posed(mesh.mNumVertices, aiVector3D(0, 0, 0));
        for (unsigned b = 0; b < mesh.mNumBones; ++b) {
            const aiBone& bone = *mesh.mBones[b];
            const aiMatrix4x4 carry = global[bone.mName.C_Str()] * bone.mOffsetMatrix;
            for (unsigned w = 0; w < bone.mNumWeights; ++w)
                posed[bone.mWeights[w].mVertexId] +=
                    (carry * mesh.mVertices[bone.mWeights[w].mVertexId]) * bone.mWeights[w].mWeight;
        }
        for (const auto& p : posed)
            for (int k = 0; k < 3; ++k) {
                box[static_cast<std::size_t>(k)] =
                    std::min(box[static_cast<std::size_t>(k)], p[static_cast<unsigned>(k)]);
                box[static_cast<std::size_t>(k + 3)] =
                    std::max(box[static_cast<std::size_t>(k + 3)], p[static_cast<unsigned>(k)]);
            }
    }
    return box;
}

TEST_F(BlenderModelsTest, SkinnedCharacterPosesAsAssimpDoes) {
    Assimp::Importer importer;
    const aiScene* scene = Read(importer, "character.glb");
    ASSERT_TRUE(scene);
    // The model must carry exactly two animations, one for each sequence checked below.
    ASSERT_EQ(scene->mNumAnimations, 2u);
    auto root = std::dynamic_pointer_cast<TMesh>(LoadAnimMesh(Model("character.glb")));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->bones.size(), 3u);
    EXPECT_TRUE(FindChild(root, "Spine"));
    for (int seq = 0; seq < 2; ++seq) {
        // Sequences follow the file's animations; Blender sorts them by name.
        const aiAnimation& anim = *scene->mAnimations[seq];
        // Our time is in frames, so 0.5 s becomes 0.5 times frames_per_second. AnimLength must
        // then match duration in seconds times the same rate, to within one frame.
        SetAnimTime(root, 0.5f * TGltfLoader::frames_per_second, seq);
        EXPECT_NEAR(AnimLength(root),
                    anim.mDuration / anim.mTicksPerSecond * TGltfLoader::frames_per_second, 1)
            << anim.mName.C_Str();
        const auto expected = AssimpPosedBounds(scene, anim, 0.5);
        std::array<float, 6> ours = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
        // Our bounds come from the posed vert_coords of the animated surfaces, stored as x, y, z
        // triples.
        for (const auto& surf : root->anim_surf_list)
            for (int v = 0; v < surf->no_verts; ++v)
                for (int k = 0; k < 3; ++k) {
                    const float c = surf->vert_coords[static_cast<std::size_t>(3 * v + k)];
                    ours[static_cast<std::size_t>(k)] =
                        std::min(ours[static_cast<std::size_t>(k)], c);
                    ours[static_cast<std::size_t>(k + 3)] =
                        std::max(ours[static_cast<std::size_t>(k + 3)], c);
                }
        // Every min and max must agree with assimp's to within 2e-3.
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(ours[k], expected[k], 2e-3) << anim.mName.C_Str() << " bound " << k;
    }
    // The bend really moved the top away from the rest pose's 3 up.
    SetAnimTime(root, 0.5f * TGltfLoader::frames_per_second, 0);
    // top starts at 0, and y is index 1 of each triple.
    float top = 0;
    for (const auto& surf : root->anim_surf_list)
        for (int v = 0; v < surf->no_verts; ++v)
            top = std::max(top, surf->vert_coords[static_cast<std::size_t>(3 * v + 1)]);
    EXPECT_LT(top, 2.9f);
}

} // namespace
