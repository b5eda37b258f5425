#include "escenas.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "perfil.h"
#include "programa.h"
#include "recursos.h"
#include "tablas.h"
#include "ttexto.h"

namespace escenas {

using recursos::cargados;
using recursos::CUBOS;

tescenas estado;

namespace {

float Dt() { return programa::estado.sync->dt; }
int Tick() { return programa::estado.sync->frsync; }
double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }
std::shared_ptr<TCamera> Cam() { return cargados.camara->cam; }

// ---- Scene 0: the intro ----

// Paints the ship's skin, mirrored, with four wobbling columns of scrolling text
// over it, into the ship's texture.
void PaintScroller() {
    perfil::PhaseTimer timer(perfil::SCROLLER);
    SetRenderTarget(cargados.tex_nave);
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetRotation(0);
    SetScale(1, -1);
    DrawImage(cargados.img_nave, 0, 512, 0);
    SetBlend(ALPHABLEND);
    SetRotation(90);
    SetScale(1, 1);
    float a = 0;
    estado.fase += 4;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 256; ++k) {
            a += 4;
            float w = static_cast<float>(10 * Sin(a + estado.fase));
            float x = static_cast<float>(c * 100 + 64) + w + 8;
            float y = static_cast<float>(k * 8) + estado.scroll_y[c];
            DrawImage(cargados.img_scroll, x, y, k);
            DrawImage(cargados.img_scroll, x, y - 2048, k);
        }
        estado.scroll_y[c] = estado.scroll_y[c] >= 2048 ? 0 : estado.scroll_y[c] + 4;
    }
    EndLumo2D();
    SetRenderTarget(nullptr);
}

void MoveTunnel() {
    ttunel& tunel = *cargados.tunel;
    for (int r = 0; r < ttunel::ANILLOS; ++r)
        TurnEntity(tunel.piv[r], 0, (r % 2 == 0 ? 0.5f : -0.5f) * Dt(), 0);
    for (auto& ring : tunel.piv) {
        if (EntityY(ring) <= -35) {
            PositionEntity(ring, 0, 35, 0);
        } else {
            MoveEntity(ring, 0, -0.25f * Dt(), 0);
        }
    }
    PositionEntity(tunel.pivot, 0, 0, 4);
    RotateEntity(tunel.pivot, 0, EntityYaw(tunel.pivot) - 1 * Dt(), 45);
}

void TurnShip() {
    if (estado.choque) {
        estado.choque = false;
        estado.giro = 10;
    }
    if (Tick() < 129) {
        TurnEntity(cargados.nave->obj, 0, 0, 1 * Dt());
    } else {
        TurnEntity(cargados.nave->obj, -1 * Dt(), (1 + estado.giro) * Dt(), 1 * Dt());
    }
    estado.giro *= 0.95f;
}

void Scene0() {
    PaintScroller();
    MoveTunnel();
    TurnShip();
}

// Scene 1's camera: it orbits a point 2 above the shadow of the record's cube.
void PlaceCameraOnShadow(const tablas::tcamara_registro& track) {
    auto& s = cargados.cuboides[track.cam_i][track.cam_j]->sombra;
    PositionEntity(Cam(), EntityX(s), EntityY(s) + 2, EntityZ(s));
    RotateEntity(Cam(), track.cam_pitch, track.cam_yaw, 0);
    MoveEntity(Cam(), 0, 0, static_cast<float>(track.cam_dist));
}

void StartScene1() {
    estado.escena = 1;
    HideEntity(cargados.tunel->pivot);
    HideEntity(cargados.nave->pivot);
    ShowEntity(cargados.suelo);
    for (int i = 0; i < CUBOS; ++i) {
        for (int j = 0; j < CUBOS; ++j) {
            tcuboide& cube = *cargados.cuboides[i][j];
            ShowEntity(cube.pivot);
            ShowEntity(cube.sombra);
            PositionEntity(cube.pivot, static_cast<float>(7 * i), 0, static_cast<float>(-5 * j));
            if (j % 2 == 0) MoveEntity(cube.pivot, -3.5f, 0, 0);
        }
    }
    MoveEntity(cargados.cuboides[2][0]->pivot, 0, 0, 5);
    tablas::RestartCameraTrack();
    estado.registro_camara = tablas::NextCameraRecord();
    // This frame already looks as the scene will: the shadows under the cubes and
    // the camera on its first record. The next frame's step places both again.
    for (auto& row : cargados.cuboides)
        for (auto& cube : row)
            cube->pon_sombra();
    PlaceCameraOnShadow(estado.registro_camara);
    CameraClsColor(Cam(), 100, 25, 100);
    CameraFogMode(Cam(), 1);
    CameraFogColor(Cam(), 100, 25, 100);
    CameraFogRange(Cam(), 20, 90);
}

// ---- Scene 1: walking cubes ----

void Scene1() {
    if (tablas::listas.powcubo.dispara(Tick(), 45))
        for (auto& row : cargados.cuboides)
            for (auto& cube : row)
                cube->andando = 1;
    for (auto& row : cargados.cuboides)
        for (auto& cube : row)
            cube->anda(Dt());
    tablas::tcamara_registro& track = estado.registro_camara;
    if (Tick() >= track.cam_hasta) track = tablas::NextCameraRecord();
    PlaceCameraOnShadow(track);
    track.cam_yaw += track.cam_vel;
}

// The ball's shadow lies on the floor under it and widens as the ball rises.
void PlaceBallShadow(const std::shared_ptr<TPivot>& p) {
    PositionEntity(cargados.sombra_bola, EntityX(p), 0, EntityZ(p));
    ScaleEntity(cargados.sombra_bola, 2.5f + EntityY(p), 0, 2.5f + EntityY(p));
}

// Scene 2's camera: behind and above the ball, swaying with the ball's angles.
void PlaceCameraOnBall(const tpowerball& b) {
    auto& p = b.pivot;
    PositionEntity(Cam(), EntityX(p), EntityY(p) + 2, EntityZ(p));
    RotateEntity(Cam(), static_cast<float>(30 + 5 * Cos(-b.angx)), b.angz * 0.5f, 0);
    MoveEntity(Cam(), 0, 0, static_cast<float>(-(7 + 3 * Cos(-b.angx * 0.5))));
}

void StartScene2() {
    estado.escena = 2;
    for (auto& row : cargados.cuboides) {
        for (auto& cube : row) {
            HideEntity(cube->pivot);
            HideEntity(cube->sombra);
        }
    }
    PositionEntity(cargados.suelo, 0, -0.1f, 0);
    EntityTexture(cargados.suelo, cargados.tex_cubo, 0, 0);
    ScaleEntity(cargados.suelo, 0.35f, 0.35f, 0.35f);
    CameraClsColor(Cam(), 0, 20, 40);
    CameraFogMode(Cam(), 1);
    CameraFogColor(Cam(), 0, 20, 40);
    CameraFogRange(Cam(), 10, 40);
    ShowEntity(cargados.bola->pivot);
    PositionEntity(cargados.bola->pivot, 0, 0, 6);
    ShowEntity(cargados.sombra_bola);
    tablas::RestartBounces();
    // This frame already looks as the scene will: the shadow under the ball and
    // the camera following it, from the ball's starting angles.
    PlaceBallShadow(cargados.bola->pivot);
    PlaceCameraOnBall(*cargados.bola);
}

// ---- Scene 2: the bouncing ball ----

void Scene2() {
    tpowerball& b = *cargados.bola;
    auto& p = b.pivot;
    float dt = Dt();
    b.velx = static_cast<float>(Cos(b.angx) * 0.2 * dt);
    b.velz = static_cast<float>(Sin(b.angz) * 0.4 * dt);
    b.angx += 2 * dt;
    b.angz += 3 * dt;
    RotateMesh(b.obj, b.velz * 35 * dt, 0, -b.velx * 35 * dt);
    if (tablas::listas.poum.dispara(Tick())) {
        b.vely = tablas::NextBounce();
        cargados.flash->activa(0.75f, 0.125f, 0.05f);
    }
    b.vely -= 0.0125f * dt;
    MoveEntity(p, b.velx, b.vely, b.velz);
    if (EntityY(p) < 0) PositionEntity(p, EntityX(p), 0, EntityZ(p));
    PlaceBallShadow(p);
    PlaceCameraOnBall(b);
}

void StartScene3() {
    estado.escena = 3;
    HideEntity(cargados.suelo);
    HideEntity(cargados.sombra_bola);
    auto& tunnel = cargados.tunel->pivot;
    ShowEntity(tunnel);
    RotateEntity(tunnel, 0, 0, 0);
    // The camera keeps looking down from where it followed the ball, so the
    // tunnel stands below it: the view falls into the tube.
    PositionEntity(tunnel, EntityX(Cam()), EntityY(Cam()), EntityZ(Cam()));
    MoveEntity(tunnel, 0, -40, 4);
    CameraFogMode(Cam(), 0);
    CameraClsColor(Cam(), 0, 0, 0);
    cargados.flash->activa(0.75f, 0.125f, 0.05f);
    HideEntity(cargados.bola->pivot);
    // The ball's 16-pixel cells are laid on the texts' 24-pixel pitch, so it
    // spans 376 pixels; placed here it is centred in the picture.
    ttexto::crea(cargados.img_bola, 220, 16, 16, 16, nullptr);
    ttexto::destruye();
}

} // namespace

void Update() {
    switch (estado.escena) {
    case 0:
        if (Tick() < TICK_ESCENA_1) return Scene0();
        return StartScene1();
    case 1:
        if (Tick() < TICK_ESCENA_2) return Scene1();
        return StartScene2();
    case 2:
        if (Tick() < TICK_ESCENA_3) return Scene2();
        return StartScene3();
    default:
        if (Tick() >= TICK_FINAL) std::exit(0);
    }
}

} // namespace escenas
