// Frame time of the demo's walking-cubes scene beside Irrlicht 1.8: the floor and
// 25 cubes with four texture layers, the cubes' alpha-blended shadows, linear fog
// and the glow pass (the world drawn 512 x 512 into a texture and laid
// additively at alpha 0.35 over the next frame), at 800 x 500, the cubes walking
// and the camera on the demo's own track, one frame per tick of the scene. Each
// engine runs in a child process of its own, twice, alternating; the ratio says
// how many times faster Vantor is.
// Run it in a display: scripts/with-display build/bin/vantor_bench_demo_scene
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "bench_timing.h"
#include "irrlicht_walking_cubes.h"
#include "programa.h"
#include "tablas.h"
#include "tcamara.h"
#include "tfalloff.h"
#include "vantor.h"

namespace {

constexpr int kSide = 5, kRounds = 2, kWarmUp = 10;
constexpr int kFirstTick = 448, kLastTick = 1100; // the scene's ticks in the demo
const std::string kMedia = VANTOR_MEDIA_DIR;

// Cube colours by grid row; one cube is grey.
constexpr std::array<std::array<float, 3>, kSide> kRowColours = {
    {{0, 200, 50}, {200, 200, 50}, {200, 50, 200}, {0, 50, 200}, {200, 50, 0}}};
constexpr float kGreyCube[3] = {100, 100, 100}; // cube [2][0]

std::array<float, 3> CubeColour(int i, int j) {
    if (i == 2 && j == 0) return {kGreyCube[0], kGreyCube[1], kGreyCube[2]};
    return kRowColours[static_cast<std::size_t>(j)];
}

// The scene's moving parts, moved each tick as the demo moves them: a pivot per
// cube (its tilting edge) and per shadow, and the camera following one shadow.
struct Stage {
    std::array<std::array<PivotPtr, kSide>, kSide> cube, shadow; // [i][j]
    EntityPtr camera;
    tablas::tcamara_registro track{};

    explicit Stage(EntityPtr cam) : camera(std::move(cam)) {
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                auto& c = cube[i][j] = CreatePivot();
                shadow[i][j] = CreatePivot();
                MoveEntity(shadow[i][j], 0, 0, -1.5f);
                PositionEntity(c, static_cast<float>(7 * i), 0, static_cast<float>(-5 * j));
                if (j % 2 == 0) MoveEntity(c, -3.5f, 0, 0);
            }
        }
        MoveEntity(cube[2][0], 0, 0, 5);
        tablas::ReadTables();
        tablas::RestartCameraTrack();
        track = tablas::NextCameraRecord();
    }

    void Tick(int tick) {
        const bool step = tablas::listas.powcubo.dispara(tick, 45);
        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                const PivotPtr &c = cube[i][j], &s = shadow[i][j];
                TurnEntity(c, 3, 0, 0);
                MoveEntity(s, 0, 0, 0.105f);
                if (!step) continue;
                RotateEntity(c, 0, 0, 0);
                MoveEntity(c, 0, 0, 3);
                PositionEntity(s, EntityX(c), EntityY(c), EntityZ(c));
                MoveEntity(s, 0, 0, -1.5f);
            }
        }
        if (tick >= track.cam_hasta) track = tablas::NextCameraRecord();
        const PivotPtr& s = shadow[track.cam_i][track.cam_j];
        PositionEntity(camera, EntityX(s), EntityY(s) + 2, EntityZ(s));
        RotateEntity(camera, track.cam_pitch, track.cam_yaw, 0);
        MoveEntity(camera, 0, 0, static_cast<float>(track.cam_dist));
        track.cam_yaw += track.cam_vel;
    }
};

// Runs the scene's ticks, one frame each, and prints the frame times.
void PlayScene(Stage& stage, const std::function<void()>& frame) {
    int tick = kFirstTick;
    auto times = bench::FrameTimes(kWarmUp, kLastTick - kFirstTick, [&](int i) {
        if (i >= 0) stage.Tick(tick++);
        frame();
    });
    bench::PrintFrameTimes(times);
}

// ---- Vantor ----

TexturePtr Texture(const char* name, int flags, int blend = TEXBLEND_MODULATE, float scale = 1) {
    TexturePtr texture = LoadTexture(kMedia + "/" + name, flags);
    TextureBlend(texture, blend);
    ScaleTexture(texture, scale, scale);
    return texture;
}

MeshPtr Model(const char* name) { return LoadMesh(kMedia + "/" + name); }

void Paint(const MeshPtr& mesh, const std::array<TexturePtr, 4>& layers) {
    for (int i = 0; i < 4; ++i)
        EntityTexture(mesh, layers[static_cast<std::size_t>(i)], 0, i);
    EntityFX(mesh, FX_FULLBRIGHT | FX_FLAT_SHADED);
}

void RunVantor() {
    Graphics3D(800, 500, 32, 2);
    ClearTextureFilters();
    AmbientLight(255, 255, 255);
    const TexturePtr sphere = Texture("spheremap.jpg", TEX_COLOR | TEX_SPHERE_MAP);
    const TexturePtr ramp = Texture("rampa_circulo.png", TEX_COLOR | TEX_SPHERE_MAP, TEXBLEND_ADD);
    const TexturePtr line =
        Texture("rampa_linea.bmp", TEX_COLOR | TEX_ALPHA | TEX_MASKED | TEX_CLAMP_V);
    auto falloff = tfalloff::CreateFalloff(line, 64, TEXBLEND_ADD);
    falloff->renderFalloff(45, 0);

    programa::estado.offset_pantalla = 50;
    auto camara = tcamara::crea(); // the demo's camera with its glow plane
    const CameraPtr& cam = camara->cam;
    CameraClsColor(cam, 100, 25, 100);
    CameraFogMode(cam, 1);
    CameraFogColor(cam, 100, 25, 100);
    CameraFogRange(cam, 20, 90);
    Stage stage(cam);

    const TexturePtr bola = Texture("bola.bmp", 0, TEXBLEND_DOT3, 0.5f);
    const TexturePtr shadow_picture = Texture("shadow2.png", TEX_COLOR | TEX_ALPHA);
    MeshPtr model = Model("cubo4.3ds");
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            MeshPtr cube = CopyMesh(model);
            RotateMesh(cube, 0, 180, 0);
            ScaleMesh(cube, 2, 1, 1);
            const auto colour = CubeColour(i, j);
            EntityColor(cube, colour[0], colour[1], colour[2]);
            EntityParent(cube, stage.cube[i][j], 0);
            Paint(cube, {bola, sphere, falloff->falloff, ramp});
            MeshPtr shadow = Model("shadow.3ds");
            ScaleMesh(shadow, 2, 1, 1);
            EntityTexture(shadow, shadow_picture, 0, 0);
            EntityFX(shadow, FX_FULLBRIGHT | FX_NO_FOG);
            EntityBlend(shadow, BLEND_ALPHA);
            EntityAlpha(shadow, 0.5f);
            EntityParent(shadow, stage.shadow[i][j], 0);
        }
    }
    FreeEntity(model);
    MeshPtr floor = Model("suelo.3ds");
    Paint(floor, {Texture("baldosa.png", TEX_COLOR, TEXBLEND_MODULATE, 0.0078125f), sphere,
                  falloff->falloff, ramp});
    ScaleMesh(floor, 80, 0, 80);
    PositionEntity(floor, 0, -0.01f, 0);

    PlayScene(stage, [&] {
        camara->renderglow();
        RenderWorld();
        Flip(0);
    });
}

// ---- Irrlicht ----

IrrlichtWalkingCubes::Placement PlacementOf(const EntityPtr& ent) {
    IrrlichtWalkingCubes::Placement p;
    p.position = {EntityX(ent, 1), EntityY(ent, 1), EntityZ(ent, 1)};
    IrrlichtWalkingCubes::Point* axes[3] = {&p.x_axis, &p.y_axis, &p.z_axis};
    for (int a = 0; a < 3; ++a) {
        TFormVector(a == 0, a == 1, a == 2, ent, nullptr);
        *axes[a] = {TFormedX(), TFormedY(), TFormedZ()};
    }
    return p;
}

void RunIrrlicht() {
    std::vector<IrrlichtWalkingCubes::Colour> colours;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const auto c = CubeColour(i, j);
            colours.push_back(
                {static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2])});
        }
    IrrlichtWalkingCubes scene(kMedia, colours);
    Stage stage(CreatePivot());
    PlayScene(stage, [&] {
        for (int n = 0; n < kSide * kSide; ++n) {
            scene.PlaceCube(n, PlacementOf(stage.cube[n / kSide][n % kSide]));
            scene.PlaceShadow(n, PlacementOf(stage.shadow[n / kSide][n % kSide]).position);
        }
        scene.PlaceCamera(PlacementOf(stage.camera));
        scene.Frame();
    });
}

} // namespace

int main(int argc, char** argv) {
    const std::string title = "Demo scene 1 (walking cubes), 800 x 500, " +
                              std::to_string(kLastTick - kFirstTick) + " frames a run";
    return bench::SideBySideMain(argc, argv, title, kRounds, RunVantor, RunIrrlicht);
}
