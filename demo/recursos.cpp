#include "recursos.h"

#include "director.h"
#include "escenas.h"
#include "programa.h"

namespace recursos {

std::shared_ptr<TTexture> tex_bola, tex_cubo, tex_nave, tex_shadow, tex_shadow2, tex_sphere,
    tex_rampa_circulo, tex_linea, tex_baldosa;
std::unique_ptr<tfalloff> falloff;
std::unique_ptr<tpowerball> bola;
std::shared_ptr<TMesh> sombra_bola;
std::unique_ptr<tnave> nave;
ImagePtr img_nave, img_scroll;
std::array<std::array<std::shared_ptr<TMesh>, CUBOS>, CUBOS> cubos;
std::array<std::array<std::unique_ptr<tcuboide>, CUBOS>, CUBOS> cuboides;
std::shared_ptr<TMesh> suelo;
std::unique_ptr<ttunel> tunel;
std::unique_ptr<tcamara> camara;
std::unique_ptr<tflash> flash;
ImagePtr img_code, img_music, img_amor, img_party, img_grupo, img_title, img_bola;

namespace {

using programa::CargaImagen;
using programa::CargaMalla;
using programa::CargaTextura;

struct tcolor {
    float r, g, b;
};

// Cube colours by grid row.
constexpr tcolor COLOR_FILA[CUBOS] = {
    {0, 200, 50}, {200, 200, 50}, {200, 50, 200}, {0, 50, 200}, {200, 50, 0}};

void CargaTexturas() {
    tex_bola = CargaTextura("media/bola.bmp", 0);
    TextureBlend(tex_bola, TEXBLEND_DOT3);
    ScaleTexture(tex_bola, 0.5f, 0.5f);
    tex_cubo = CargaTextura("media/cubo.bmp", 0);
    TextureBlend(tex_cubo, TEXBLEND_REPLACE);
    tex_nave = CargaTextura("media/nave.png", 0);
    tex_shadow = CargaTextura("media/shadow.png", TEX_COLOR | TEX_ALPHA);
    tex_shadow2 = CargaTextura("media/shadow2.png", TEX_COLOR | TEX_ALPHA);
    tex_sphere = CargaTextura("media/spheremap.jpg", TEX_COLOR | TEX_SPHERE_MAP);
    TextureBlend(tex_sphere, TEXBLEND_MODULATE);
    tex_rampa_circulo = CargaTextura("media/rampa_circulo.png", TEX_COLOR | TEX_SPHERE_MAP);
    TextureBlend(tex_rampa_circulo, TEXBLEND_ADD);
    tex_linea =
        CargaTextura("media/rampa_linea.bmp", TEX_COLOR | TEX_ALPHA | TEX_MASKED | TEX_CLAMP_V);
}

void CreaSombraBola() {
    sombra_bola = CreateCube();
    ScaleEntity(sombra_bola, 2.5f, 0, 2.5f);
    PositionEntity(sombra_bola, 0, -1.5f, 0);
    EntityFX(sombra_bola, FX_FULLBRIGHT | FX_NO_FOG);
    EntityBlend(sombra_bola, BLEND_ALPHA);
    EntityColor(sombra_bola, 255, 255, 255);
    EntityTexture(sombra_bola, tex_shadow, 0, 0);
    EntityAlpha(sombra_bola, 0.5f);
}

void CreaCubos() {
    auto modelo = CargaMalla("media/cubo4.3ds");
    for (int j = 0; j < CUBOS; ++j) {
        for (int i = 0; i < CUBOS; ++i) {
            auto& cubo = cubos[i][j];
            cubo = CopyMesh(modelo);
            RotateMesh(cubo, 0, 180, 0);
            ScaleMesh(cubo, 2, 1, 1);
            EntityColor(cubo, COLOR_FILA[j].r, COLOR_FILA[j].g, COLOR_FILA[j].b);
        }
    }
    EntityColor(cubos[2][0], 100, 100, 100);
    FreeEntity(modelo);
    for (int j = 0; j < CUBOS; ++j)
        for (int i = 0; i < CUBOS; ++i)
            cuboides[i][j] = tcuboide::crea(cubos[i][j], tex_bola, tex_rampa_circulo, falloff.get(),
                                            tex_sphere, tex_shadow2);
}

void CreaSuelo() {
    suelo = CargaMalla("media/suelo.3ds");
    tex_baldosa = CargaTextura("media/baldosa.png", TEX_COLOR);
    ScaleTexture(tex_baldosa, 0.0078125f, 0.0078125f);
    EntityFX(suelo, FX_FULLBRIGHT | FX_FLAT_SHADED);
    EntityTexture(suelo, tex_baldosa, 0, 0);
    EntityTexture(suelo, tex_sphere, 0, 1);
    EntityTexture(suelo, falloff->falloff, 0, 2);
    EntityTexture(suelo, tex_rampa_circulo, 0, 3);
    ScaleMesh(suelo, 80, 0, 80);
    PositionEntity(suelo, 0, -0.01f, 0);
    HideEntity(suelo);
}

void CreaTunel() {
    auto baldosa = CargaMalla("media/baldosa3.3ds");
    RotateMesh(baldosa, 90, 0, 0);
    ScaleMesh(baldosa, 1.5f, 1.5f, 1.5f);
    EntityFX(baldosa, FX_FULLBRIGHT | FX_FLAT_SHADED);
    EntityTexture(baldosa, falloff->falloff, 0, 2);
    EntityTexture(baldosa, tex_rampa_circulo, 0, 3);
    tunel = ttunel::crea(baldosa);
    FreeEntity(baldosa);
}

ImagePtr CargaTexto(const char* path) {
    ImagePtr image = CargaImagen(path, -1, 24, 24, 256);
    SetImageHandle(image, 12, 12);
    return image;
}

void CargaTextos() {
    img_code = CargaTexto("media/textos/code.png");
    img_music = CargaTexto("media/textos/music.png");
    img_amor = CargaTexto("media/textos/amor.png");
    img_party = CargaTexto("media/textos/party.png");
    img_grupo = CargaTexto("media/textos/zandro.png");
    img_title = CargaTexto("media/textos/title.png");
    img_bola = CargaImagen("media/textos/bola.png", -1, 16, 16, 256);
    SetImageHandle(img_bola, 8, 4);
}

} // namespace

void CargaRecursos() {
    CargaTexturas();
    falloff = tfalloff::CreateFalloff(tex_linea, 64, TEXBLEND_ADD);
    falloff->renderFalloff(45, 0);
    bola = tpowerball::crea(CargaMalla("media/bola2.3ds"), tex_bola, tex_rampa_circulo,
                            falloff.get(), tex_sphere);
    CreaSombraBola();
    nave = tnave::crea(CargaMalla("media/nave2.3ds"), tex_nave, tex_rampa_circulo, falloff.get(),
                       tex_sphere);
    img_nave = CargaImagen("media/nave.png", -1);
    img_scroll = CargaImagen("media/scroll.png", -1, 8, 64, 256);
    escenas::IniciaScroller();
    CreaCubos();
    escenas::IniciaCamara();
    CreaSuelo();
    CreaTunel();
    camara = tcamara::crea();
    flash = tflash::crea();
    director::IniciaLado();
    CargaTextos();
}

} // namespace recursos
