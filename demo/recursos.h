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

extern std::shared_ptr<TTexture> tex_bola, tex_cubo, tex_nave, tex_shadow, tex_shadow2, tex_sphere,
    tex_rampa_circulo, tex_linea, tex_baldosa;
extern std::unique_ptr<tfalloff> falloff;
extern std::unique_ptr<tpowerball> bola;
extern std::shared_ptr<TMesh> sombra_bola;
extern std::unique_ptr<tnave> nave;
extern ImagePtr img_nave, img_scroll;
extern std::array<std::array<std::shared_ptr<TMesh>, CUBOS>, CUBOS> cubos;       // [i][j]
extern std::array<std::array<std::unique_ptr<tcuboide>, CUBOS>, CUBOS> cuboides; // [i][j]
extern std::shared_ptr<TMesh> suelo;
extern std::unique_ptr<ttunel> tunel;
extern std::unique_ptr<tcamara> camara;
extern std::unique_ptr<tflash> flash;
extern ImagePtr img_code, img_music, img_amor, img_party, img_grupo, img_title, img_bola;

void CargaRecursos();

} // namespace recursos
