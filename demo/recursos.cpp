/*
 * Loads and builds everything the sequence shows into the one cargados record, in the order
 * LoadAll sets: textures, then the falloff cube map made from the line ramp, then the ball, its
 * shadow and the ship, which take that falloff, then the cube grid, floor and tunnel, which
 * texture from it, and last the camera, flash and text images.
 */
#include "recursos.h"

#include "programa.h"

namespace recursos {

trecursos cargados;

namespace {

using programa::LoadRequiredImage;
using programa::LoadRequiredMesh;
using programa::LoadRequiredTexture;

struct Rgb {
    float r, g, b;
};

// Cube colours by grid row.
constexpr Rgb ROW_COLORS[CUBOS] = {
    {0, 200, 50}, {200, 200, 50}, {200, 50, 200}, {0, 50, 200}, {200, 50, 0}};

void LoadTextures() {
    cargados.tex_bola = LoadRequiredTexture("media/bola.bmp", 0);
    TextureBlend(cargados.tex_bola, TEXBLEND_DOT3);
    ScaleTexture(cargados.tex_bola, 0.5f, 0.5f);
    cargados.tex_cubo = LoadRequiredTexture("media/cubo.bmp", 0);
    TextureBlend(cargados.tex_cubo, TEXBLEND_REPLACE);
    cargados.tex_nave = LoadRequiredTexture("media/nave.png", 0);
    cargados.tex_shadow = LoadRequiredTexture("media/shadow.png", TEX_COLOR | TEX_ALPHA);
    cargados.tex_shadow2 = LoadRequiredTexture("media/shadow2.png", TEX_COLOR | TEX_ALPHA);
    cargados.tex_sphere = LoadRequiredTexture("media/spheremap.jpg", TEX_COLOR | TEX_SPHERE_MAP);
    TextureBlend(cargados.tex_sphere, TEXBLEND_MODULATE);
    cargados.tex_rampa_circulo =
        LoadRequiredTexture("media/rampa_circulo.png", TEX_COLOR | TEX_SPHERE_MAP);
    TextureBlend(cargados.tex_rampa_circulo, TEXBLEND_ADD);
    cargados.tex_linea = LoadRequiredTexture("media/rampa_linea.bmp",
                                             TEX_COLOR | TEX_ALPHA | TEX_MASKED | TEX_CLAMP_V);
}

// A cube with its height scaled to zero becomes a flat square, set 1.5 below the origin and drawn
// half transparent with the shadow texture.
void BuildBallShadow() {
    cargados.sombra_bola = CreateCube();
    ScaleEntity(cargados.sombra_bola, 2.5f, 0, 2.5f);
    PositionEntity(cargados.sombra_bola, 0, -1.5f, 0);
    EntityFX(cargados.sombra_bola, FX_FULLBRIGHT | FX_NO_FOG);
    EntityBlend(cargados.sombra_bola, BLEND_ALPHA);
    EntityColor(cargados.sombra_bola, 255, 255, 255);
    EntityTexture(cargados.sombra_bola, cargados.tex_shadow, 0, 0);
    EntityAlpha(cargados.sombra_bola, 0.5f);
}

// Each grid cube is a copy of one loaded model, turned half round, stretched twice along x and
// coloured by its j row; the model is freed once all 25 copies exist.
void BuildCubes() {
    auto modelo = LoadRequiredMesh("media/cubo4.3ds");
    for (int j = 0; j < CUBOS; ++j) {
        for (int i = 0; i < CUBOS; ++i) {
            auto& cubo = cargados.cubos[i][j];
            cubo = CopyMesh(modelo);
            RotateMesh(cubo, 0, 180, 0);
            ScaleMesh(cubo, 2, 1, 1);
            EntityColor(cubo, ROW_COLORS[j].r, ROW_COLORS[j].g, ROW_COLORS[j].b);
        }
    }
    // Comes after the loop so that this one cube's grey replaces its row colour.
    EntityColor(cargados.cubos[2][0], 100, 100, 100);
    FreeEntity(modelo);
    // Each walking cube wraps the mesh at the same [i][j] and takes the falloff as a raw pointer
    // from cargados, which LoadAll fills before calling here.
    for (int j = 0; j < CUBOS; ++j)
        for (int i = 0; i < CUBOS; ++i)
            cargados.cuboides[i][j] =
                tcuboide::crea(cargados.cubos[i][j], cargados.tex_bola, cargados.tex_rampa_circulo,
                               cargados.falloff.get(), cargados.tex_sphere, cargados.tex_shadow2);
}

void BuildFloor() {
    cargados.suelo = LoadRequiredMesh("media/suelo.3ds");
    cargados.tex_baldosa = LoadRequiredTexture("media/baldosa.png", TEX_COLOR);
    ScaleTexture(cargados.tex_baldosa, 0.0078125f, 0.0078125f);
    EntityFX(cargados.suelo, FX_FULLBRIGHT | FX_FLAT_SHADED);
    EntityTexture(cargados.suelo, cargados.tex_baldosa, 0, 0);
    EntityTexture(cargados.suelo, cargados.tex_sphere, 0, 1);
    // Layers 2 and 3 hold the falloff cube map and the additive circle ramp, the same pair
    // BuildTunnel puts on the tile.
    EntityTexture(cargados.suelo, cargados.falloff->falloff, 0, 2);
    EntityTexture(cargados.suelo, cargados.tex_rampa_circulo, 0, 3);
    // Flattened to zero height, spread 80 times in x and z, set just below the origin and hidden
    // until a scene shows it.
    ScaleMesh(cargados.suelo, 80, 0, 80);
    PositionEntity(cargados.suelo, 0, -0.01f, 0);
    HideEntity(cargados.suelo);
}

void BuildTunnel() {
    auto baldosa = LoadRequiredMesh("media/baldosa3.3ds");
    RotateMesh(baldosa, 90, 0, 0);
    ScaleMesh(baldosa, 1.5f, 1.5f, 1.5f);
    EntityFX(baldosa, FX_FULLBRIGHT | FX_FLAT_SHADED);
    EntityTexture(baldosa, cargados.falloff->falloff, 0, 2);
    EntityTexture(baldosa, cargados.tex_rampa_circulo, 0, 3);
    cargados.tunel = ttunel::crea(baldosa);
    FreeEntity(baldosa);
}

// Text images are 256 cells of 24 by 24 pixels, with the handle at the cell's centre, 12, 12.
ImagePtr LoadTextImage(const char* path) {
    ImagePtr image = LoadRequiredImage(path, -1, 24, 24, 256);
    SetImageHandle(image, 12, 12);
    return image;
}

void LoadTextImages() {
    cargados.img_code = LoadTextImage("media/textos/code.png");
    cargados.img_music = LoadTextImage("media/textos/music.png");
    cargados.img_amor = LoadTextImage("media/textos/amor.png");
    cargados.img_party = LoadTextImage("media/textos/party.png");
    cargados.img_grupo = LoadTextImage("media/textos/zandro.png");
    cargados.img_title = LoadTextImage("media/textos/title.png");
    cargados.img_bola = LoadRequiredImage("media/textos/bola.png", -1, 16, 16, 256);
    SetImageHandle(cargados.img_bola, 8, 4);
}

} // namespace

void LoadAll() {
    LoadTextures();
    // The cube map has 64 pixel faces blended additively; the second render turns the sphere to
    // pitch 45, yaw 0 and overwrites the six faces CreateFalloff drew at 45, 45.
    cargados.falloff = tfalloff::CreateFalloff(cargados.tex_linea, 64, TEXBLEND_ADD);
    cargados.falloff->renderFalloff(45, 0);
    cargados.bola =
        tpowerball::crea(LoadRequiredMesh("media/bola2.3ds"), cargados.tex_bola,
                         cargados.tex_rampa_circulo, cargados.falloff.get(), cargados.tex_sphere);
    BuildBallShadow();
    cargados.nave =
        tnave::crea(LoadRequiredMesh("media/nave2.3ds"), cargados.tex_nave,
                    cargados.tex_rampa_circulo, cargados.falloff.get(), cargados.tex_sphere);
    cargados.img_nave = LoadRequiredImage("media/nave.png", -1);
    cargados.img_scroll = LoadRequiredImage("media/scroll.png", -1, 8, 64, 256);
    BuildCubes();
    BuildFloor();
    BuildTunnel();
    cargados.camara = tcamara::crea();
    cargados.flash = tflash::crea();
    LoadTextImages();
}

} // namespace recursos
