// Everything the sequence shows, loaded and built once before the loop, in an
// order that matters: the falloff texture photographs whatever exists when it is
// made, which at that moment is only its own sphere and camera.
#pragma once
#include <array>
#include <memory>

#include "tcamara.h"
#include "tcuboide.h"
#include "tfalloff.h"
#include "tflash.h"
#include "tnave.h"
#include "tpowerball.h"
#include "ttunel.h"
#include "vantor.h"

namespace recursos {

constexpr int CUBOS = 5;

// The loaded media and the objects built from them; they live for the whole run.
struct trecursos {
    std::shared_ptr<TTexture> tex_bola, tex_cubo, tex_nave, tex_shadow, tex_shadow2, tex_sphere,
        tex_rampa_circulo, tex_linea, tex_baldosa;
    std::unique_ptr<tfalloff> falloff;
    std::unique_ptr<tpowerball> bola;
    std::shared_ptr<TMesh> sombra_bola;
    std::unique_ptr<tnave> nave;
    ImagePtr img_nave, img_scroll;
    std::array<std::array<std::shared_ptr<TMesh>, CUBOS>, CUBOS> cubos;       // [i][j]
    std::array<std::array<std::unique_ptr<tcuboide>, CUBOS>, CUBOS> cuboides; // [i][j]
    std::shared_ptr<TMesh> suelo;
    std::unique_ptr<ttunel> tunel;
    std::unique_ptr<tcamara> camara;
    std::unique_ptr<tflash> flash;
    ImagePtr img_code, img_music, img_amor, img_party, img_grupo, img_title, img_bola;
};

extern trecursos cargados;

void LoadAll();

} // namespace recursos
