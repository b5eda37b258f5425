#include "irrlicht_walking_cubes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <vector>

#include "irrlicht_window.h"

namespace {

using namespace irr;

constexpr int kWidth = 800, kHeight = 500, kPictureTop = 50, kPictureHeight = 400;
constexpr u32 kGlow = 512;
constexpr float kGlowDistance = 0.9775f, kGlowAlpha = 0.35f;
constexpr float kPi = 3.14159265f;

// Four fixed-function texture layers in one pass, set up as Vantor's brushes set
// them: the colour map (modulated, or DOT3 where MaterialTypeParam is 1), a
// sphere-mapped environment modulated, a falloff cube map indexed by the
// eye-space normal added, and a sphere-mapped ramp added. Irrlicht's own fixed
// materials stop at two layers and it has no cube maps, so the cube map is made
// and bound here (layer 2 of the material stays empty).
class FourLayers : public video::IMaterialRenderer {
  public:
    FourLayers() : falloff(FalloffCubeMap()) {} // the texture goes with the window's context

    void OnSetMaterial(const video::SMaterial& material, const video::SMaterial& last, bool reset,
                       video::IMaterialRendererServices* services) override {
        services->setBasicRenderStates(material, last, reset);
        Layer(0, material.MaterialTypeParam == 1 ? GL_DOT3_RGB : GL_MODULATE, 0);
        Layer(1, GL_MODULATE, GL_SPHERE_MAP);
        Layer(2, GL_ADD, GL_NORMAL_MAP);
        glEnable(GL_TEXTURE_CUBE_MAP);
        glBindTexture(GL_TEXTURE_CUBE_MAP, falloff);
        glEnable(GL_TEXTURE_GEN_R);
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
        Layer(3, GL_ADD, GL_SPHERE_MAP);
        glActiveTexture(GL_TEXTURE0);
    }

    void OnUnsetMaterial() override {
        for (int unit = 0; unit < 4; ++unit)
            Layer(unit, GL_MODULATE, 0);
        glActiveTexture(GL_TEXTURE2);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_GEN_R);
        glActiveTexture(GL_TEXTURE0);
    }

  private:
    GLuint falloff;

    // Vantor's falloff is a 64 x 64 cube map photographed from a gradient sphere;
    // here each face holds a radial gradient, filtered as Vantor's (nearest).
    static GLuint FalloffCubeMap() {
        std::vector<GLubyte> face(64 * 64 * 3);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x - 31.5f, y - 31.5f) / 45.0f;
                const auto level = static_cast<GLubyte>(255 * (d > 1 ? 1 : d));
                for (int c = 0; c < 3; ++c)
                    face[static_cast<std::size_t>((y * 64 + x) * 3 + c)] = level;
            }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGB, 64, 64, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, face.data());
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        return name;
    }

    // function: how the layer combines with the ones below; texgen: 0 for the
    // mesh's own coordinates.
    static void Layer(int unit, GLint function, GLint texgen) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, function);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
        if (texgen != 0) {
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, texgen);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, texgen);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
};

core::vector3df V(const IrrlichtWalkingCubes::Point& p) { return {p[0], p[1], p[2]}; }

// A copy of a 3DS file's mesh with the file's own axes, transformed and kept in
// buffer objects. Irrlicht's loader swaps the file's y and z (taking z as up)
// where Vantor keeps them as stored, so the swap is undone and, a mirror turning
// every face over, the faces are turned back.
scene::SMesh* LoadCopy(scene::ISceneManager* manager, const std::string& path,
                       const core::matrix4& transform) {
    scene::IAnimatedMesh* loaded = manager->getMesh(path.c_str());
    if (!loaded) throw std::runtime_error("Irrlicht cannot load " + path);
    const scene::IMeshManipulator* manipulator = manager->getMeshManipulator();
    scene::SMesh* mesh = manipulator->createMeshCopy(loaded->getMesh(0));
    const f32 swap[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    core::matrix4 swap_y_z;
    swap_y_z.setM(swap);
    manipulator->transform(mesh, transform * swap_y_z);
    manipulator->flipSurfaces(mesh);
    mesh->setHardwareMappingHint(scene::EHM_STATIC);
    return mesh;
}

core::matrix4 Scaling(float x, float y, float z) {
    core::matrix4 m;
    m.setScale(core::vector3df(x, y, z));
    return m;
}

} // namespace

struct IrrlichtWalkingCubes::Scene {
    IrrlichtDevice* device = nullptr;
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* manager = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    std::vector<scene::IMeshSceneNode*> cubes, shadows;
    video::ITexture* glow[2] = {nullptr, nullptr}; // drawn into and laid over, by turns
    int glow_turn = 0;
    video::SMaterial glow_material;
    video::S3DVertex glow_quad[4];

    ~Scene() {
        if (device) device->drop();
    }

    void SetLayers(scene::ISceneNode* node, s32 type, bool dot3, video::ITexture* const layers[4],
                   const core::vector2df& colour_scale) {
        for (u32 m = 0; m < node->getMaterialCount(); ++m) {
            video::SMaterial& material = node->getMaterial(m);
            material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(type);
            material.MaterialTypeParam = dot3 ? 1.0f : 0.0f;
            for (u32 i = 0; i < 4; ++i)
                material.setTexture(i, layers[i]);
            material.getTextureMatrix(0).setTextureScale(colour_scale.X, colour_scale.Y);
            material.getTextureMatrix(1).setTextureScale(1, -1); // sphere maps are mirrored
            material.getTextureMatrix(3).setTextureScale(1, -1);
            material.GouraudShading = false; // flat shaded
            material.FogEnable = true;
            material.ColorMaterial = video::ECM_NONE;
        }
    }

    // The glow quad, a square in front of the camera: with the view reset, the
    // world matrix puts it in camera space.
    void DrawGlow(video::ITexture* texture) {
        driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
        core::matrix4 world;
        world.setTranslation(core::vector3df(0, 0, kGlowDistance));
        driver->setTransform(video::ETS_WORLD, world);
        glow_material.setTexture(0, texture);
        driver->setMaterial(glow_material);
        const u16 corners[6] = {0, 1, 2, 3, 2, 1};
        driver->drawIndexedTriangleList(glow_quad, 4, corners, 2);
    }

    void SetLens(float aspect) {
        camera->setAspectRatio(aspect);
        camera->setFOV(2 * std::atan(1 / aspect)); // 90 degrees across, as Vantor's zoom 1
    }
};

IrrlichtWalkingCubes::IrrlichtWalkingCubes(const std::string& media,
                                           const std::vector<Colour>& cube_colours)
    : scene(std::make_unique<Scene>()) {
    Scene& s = *scene;
    s.device = irrlicht_window::Open(kWidth, kHeight);
    s.driver = s.device->getVideoDriver();
    s.manager = s.device->getSceneManager();
    video::IVideoDriver* driver = s.driver;
    scene::ISceneManager* manager = s.manager;
    auto texture = [&](const char* name) {
        return driver->getTexture((media + "/" + name).c_str());
    };
    FourLayers* renderer = new FourLayers;
    const s32 four_layers = driver->addMaterialRenderer(renderer, "four layers");
    renderer->drop(); // the driver keeps it
    video::ITexture* sphere = texture("spheremap.jpg");
    video::ITexture* ramp = texture("rampa_circulo.png");

    manager->setAmbientLight(video::SColorf(1, 1, 1, 1)); // full-bright, as Vantor's FX_FULLBRIGHT
    driver->setFog(video::SColor(255, 100, 25, 100), video::EFT_FOG_LINEAR, 20, 90);

    scene::SMesh* floor = LoadCopy(manager, media + "/suelo.3ds", Scaling(80, 1, 80));
    scene::IMeshSceneNode* floor_node = manager->addMeshSceneNode(floor);
    floor_node->setPosition(core::vector3df(0, -0.01f, 0));
    video::ITexture* const floor_layers[4] = {texture("baldosa.png"), sphere, nullptr, ramp};
    s.SetLayers(floor_node, four_layers, false, floor_layers, {128, 128});
    floor->drop();

    core::matrix4 turn; // RotateMesh(0, 180, 0), then ScaleMesh(2, 1, 1)
    turn.setRotationDegrees(core::vector3df(0, 180, 0));
    scene::SMesh* cube = LoadCopy(manager, media + "/cubo4.3ds", Scaling(2, 1, 1) * turn);
    scene::SMesh* shadow = LoadCopy(manager, media + "/shadow.3ds", Scaling(2, 1, 1));
    manager->getMeshManipulator()->setVertexColors(shadow, video::SColor(128, 255, 255, 255));
    video::ITexture* const cube_layers[4] = {texture("bola.bmp"), sphere, nullptr, ramp};
    video::ITexture* shadow_picture = texture("shadow2.png");
    for (const Colour& colour : cube_colours) {
        scene::IMeshSceneNode* node = manager->addMeshSceneNode(cube);
        s.SetLayers(node, four_layers, true, cube_layers, {2, 2});
        for (u32 m = 0; m < node->getMaterialCount(); ++m)
            node->getMaterial(m).AmbientColor = node->getMaterial(m).DiffuseColor =
                video::SColor(255, colour.red, colour.green, colour.blue);
        s.cubes.push_back(node);

        node = manager->addMeshSceneNode(shadow);
        node->setMaterialType(video::EMT_ONETEXTURE_BLEND);
        node->setMaterialTexture(0, shadow_picture);
        node->setMaterialFlag(video::EMF_LIGHTING, false);
        node->setMaterialFlag(video::EMF_FOG_ENABLE, false);
        for (u32 m = 0; m < node->getMaterialCount(); ++m)
            node->getMaterial(m).MaterialTypeParam = video::pack_textureBlendFunc(
                video::EBF_SRC_ALPHA, video::EBF_ONE_MINUS_SRC_ALPHA, video::EMFN_MODULATE_1X,
                video::EAS_TEXTURE | video::EAS_VERTEX_COLOR);
        s.shadows.push_back(node);
    }
    cube->drop();
    shadow->drop();

    s.camera = manager->addCameraSceneNode();
    s.camera->setNearValue(0.1f);
    s.camera->setFarValue(1000);
    for (video::ITexture*& target : s.glow)
        target = driver->addRenderTargetTexture({kGlow, kGlow}, "glow", video::ECF_A8R8G8B8);

    // Corners as Vantor's glow plane has them after its mirror in y.
    const u8 alpha = static_cast<u8>(255 * kGlowAlpha);
    const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};
    for (int c = 0; c < 4; ++c)
        s.glow_quad[c] =
            video::S3DVertex(corners[c][0], corners[c][1], 0, 0, 0, -1,
                             video::SColor(alpha, 255, 255, 255), corners[c][2], corners[c][3]);
    video::SMaterial& glow = s.glow_material;
    glow.MaterialType = video::EMT_ONETEXTURE_BLEND;
    glow.MaterialTypeParam =
        video::pack_textureBlendFunc(video::EBF_SRC_ALPHA, video::EBF_ONE, video::EMFN_MODULATE_1X,
                                     video::EAS_TEXTURE | video::EAS_VERTEX_COLOR);
    glow.Lighting = false;
    glow.FogEnable = false;
    glow.ZBuffer = video::ECFN_NEVER; // drawn last over everything, as an ordered entity
    glow.ZWriteEnable = false;
}

IrrlichtWalkingCubes::~IrrlichtWalkingCubes() = default;

void IrrlichtWalkingCubes::PlaceCube(int n, const Placement& pivot) {
    core::matrix4 m;
    const Point* axes[3] = {&pivot.x_axis, &pivot.y_axis, &pivot.z_axis};
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            m[a * 4 + k] = (*axes[a])[static_cast<std::size_t>(k)];
    scene::IMeshSceneNode* node = scene->cubes[static_cast<std::size_t>(n)];
    node->setPosition(V(pivot.position));
    node->setRotation(m.getRotationDegrees());
}

void IrrlichtWalkingCubes::PlaceShadow(int n, const Point& position) {
    scene->shadows[static_cast<std::size_t>(n)]->setPosition(V(position));
}

void IrrlichtWalkingCubes::PlaceCamera(const Placement& camera) {
    scene->camera->setPosition(V(camera.position));
    scene->camera->setUpVector(V(camera.y_axis));
    scene->camera->setTarget(V(camera.position) + V(camera.z_axis));
}

void IrrlichtWalkingCubes::Frame() {
    Scene& s = *scene;
    const video::SColor clear(255, 100, 25, 100);
    video::ITexture* target = s.glow[s.glow_turn];
    video::ITexture* last = s.glow[1 - s.glow_turn];
    s.driver->beginScene(true, true, clear);
    s.driver->setRenderTarget(target, true, true, clear);
    s.SetLens(1);
    s.manager->drawAll();
    s.DrawGlow(last);
    s.driver->setRenderTarget(nullptr, false, false);
    s.driver->setViewPort(core::rect<s32>(0, kPictureTop, kWidth, kPictureTop + kPictureHeight));
    s.SetLens(static_cast<float>(kWidth) / kPictureHeight);
    s.manager->drawAll();
    s.DrawGlow(target);
    s.driver->endScene();
    s.glow_turn = 1 - s.glow_turn;
}
