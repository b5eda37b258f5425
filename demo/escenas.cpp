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

using namespace recursos;

bool choque = false;
float giro = 0;
float fase = 0;
std::array<float, 4> scroll_y = {0, 512, 1024, 1537};

namespace {

// The camera track's current record; cam_yaw changes as scene 1 runs.
int cam_hasta = 0, cam_i = 0, cam_j = 0, cam_dist = 0;
float cam_pitch = 0, cam_yaw = 0, cam_vel = 0;

float Dt() { return programa::sync->dt; }
int Tick() { return programa::sync->frsync; }
double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }
double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180.0); }
std::shared_ptr<TCamera> Cam() { return camara->cam; }

void LeeRegistroCamara() {
    tablas::tcamara_registro r = tablas::LeeCamara();
    cam_hasta = r.cam_hasta;
    cam_i = r.cam_i;
    cam_j = r.cam_j;
    cam_dist = r.cam_dist;
    cam_pitch = r.cam_pitch;
    cam_yaw = r.cam_yaw;
    cam_vel = r.cam_vel;
}

// ---- Scene 0: the intro ----

// Paints the ship's skin, mirrored, with four wobbling columns of scrolling text
// over it, and copies the result into the ship's texture.
void PintaScroller() {
    perfil::tmedida medida(perfil::SCROLLER);
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetRotation(0);
    SetScale(1, -1);
    DrawImage(img_nave, 0, 512, 0);
    SetBlend(ALPHABLEND);
    SetRotation(90);
    SetScale(1, 1);
    float a = 0;
    fase += 4;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 256; ++k) {
            a += 4;
            float w = static_cast<float>(10 * Sin(a + fase));
            float x = static_cast<float>(c * 100 + 64) + w + 8;
            float y = static_cast<float>(k * 8) + scroll_y[c];
            DrawImage(img_scroll, x, y, k);
            DrawImage(img_scroll, x, y - 2048, k);
        }
        scroll_y[c] = scroll_y[c] >= 2048 ? 0 : scroll_y[c] + 4;
    }
    EndLumo2D();
    BackBufferToTex(tex_nave, 0, 0);
}

void MueveTunel() {
    for (int r = 0; r < ttunel::ANILLOS; ++r)
        TurnEntity(tunel->piv[r], 0, (r % 2 == 0 ? 0.5f : -0.5f) * Dt(), 0);
    for (auto& ring : tunel->piv) {
        if (EntityY(ring) <= -35) {
            PositionEntity(ring, 0, 35, 0);
        } else {
            MoveEntity(ring, 0, -0.25f * Dt(), 0);
        }
    }
    PositionEntity(tunel->pivot, 0, 0, 4);
    RotateEntity(tunel->pivot, 0, EntityYaw(tunel->pivot) - 1 * Dt(), 45);
}

void GiraNave() {
    if (choque) {
        choque = false;
        giro = 10;
    }
    if (Tick() < 129) {
        TurnEntity(nave->obj, 0, 0, 1 * Dt());
    } else {
        TurnEntity(nave->obj, -1 * Dt(), (1 + giro) * Dt(), 1 * Dt());
    }
    giro *= 0.95f;
}

void Escena0() {
    PintaScroller();
    MueveTunel();
    GiraNave();
}

void EmpiezaEscena1() {
    programa::escena = 1;
    HideEntity(tunel->pivot);
    HideEntity(nave->pivot);
    ShowEntity(suelo);
    for (int i = 0; i < CUBOS; ++i) {
        for (int j = 0; j < CUBOS; ++j) {
            tcuboide& cube = *cuboides[i][j];
            ShowEntity(cube.pivot);
            ShowEntity(cube.sombra);
            PositionEntity(cube.pivot, static_cast<float>(7 * i), 0, static_cast<float>(-5 * j));
            if (j % 2 == 0) MoveEntity(cube.pivot, -3.5f, 0, 0);
        }
    }
    MoveEntity(cuboides[2][0]->pivot, 0, 0, 5);
    tablas::ReiniciaCamara();
    LeeRegistroCamara();
    CameraClsColor(Cam(), 100, 25, 100);
    CameraFogMode(Cam(), 1);
    CameraFogColor(Cam(), 100, 25, 100);
    CameraFogRange(Cam(), 20, 90);
}

// ---- Scene 1: walking cubes ----

void Escena1() {
    if (tablas::powcubo.dispara(Tick(), 45))
        for (auto& row : cuboides)
            for (auto& cube : row)
                cube->andando = 1;
    for (auto& row : cuboides)
        for (auto& cube : row)
            cube->anda(Dt());
    if (Tick() >= cam_hasta) LeeRegistroCamara();
    auto& s = cuboides[cam_i][cam_j]->sombra;
    PositionEntity(Cam(), EntityX(s), EntityY(s) + 2, EntityZ(s));
    RotateEntity(Cam(), cam_pitch, cam_yaw, 0);
    MoveEntity(Cam(), 0, 0, static_cast<float>(cam_dist));
    cam_yaw += cam_vel;
}

void EmpiezaEscena2() {
    programa::escena = 2;
    for (auto& row : cuboides) {
        for (auto& cube : row) {
            HideEntity(cube->pivot);
            HideEntity(cube->sombra);
        }
    }
    PositionEntity(suelo, 0, -0.1f, 0);
    EntityTexture(suelo, tex_cubo, 0, 0);
    ScaleEntity(suelo, 0.35f, 0.35f, 0.35f);
    PositionEntity(Cam(), 0, 2, 0);
    RotateEntity(Cam(), 15, 0, 0);
    CameraClsColor(Cam(), 0, 20, 40);
    CameraFogMode(Cam(), 1);
    CameraFogColor(Cam(), 0, 20, 40);
    CameraFogRange(Cam(), 10, 40);
    ShowEntity(bola->pivot);
    PositionEntity(bola->pivot, 0, 0, 6);
    ShowEntity(sombra_bola);
    tablas::ReiniciaBote();
}

// ---- Scene 2: the bouncing ball ----

void Escena2() {
    tpowerball& b = *bola;
    auto& p = b.pivot;
    float dt = Dt();
    b.velx = static_cast<float>(Cos(b.angx) * 0.2 * dt);
    b.velz = static_cast<float>(Sin(b.angz) * 0.4 * dt);
    b.angx += 2 * dt;
    b.angz += 3 * dt;
    RotateMesh(b.obj, b.velz * 35 * dt, 0, -b.velx * 35 * dt);
    if (tablas::poum.dispara(Tick())) {
        b.vely = tablas::LeeBote();
        flash->activa(0.75f, 0.125f, 0.05f);
    }
    b.vely -= 0.0125f * dt;
    MoveEntity(p, b.velx, b.vely, b.velz);
    if (EntityY(p) < 0) PositionEntity(p, EntityX(p), 0, EntityZ(p));
    PositionEntity(sombra_bola, EntityX(p), 0, EntityZ(p));
    ScaleEntity(sombra_bola, 2.5f + EntityY(p), 0, 2.5f + EntityY(p));
    PositionEntity(Cam(), EntityX(p), EntityY(p) + 2, EntityZ(p));
    RotateEntity(Cam(), static_cast<float>(30 + 5 * Cos(-b.angx)), b.angz * 0.5f, 0);
    MoveEntity(Cam(), 0, 0, static_cast<float>(-(7 + 3 * Cos(-b.angx * 0.5))));
}

void EmpiezaEscena3() {
    programa::escena = 3;
    HideEntity(suelo);
    HideEntity(sombra_bola);
    ShowEntity(tunel->pivot);
    RotateEntity(tunel->pivot, 0, 0, 0);
    PositionEntity(tunel->pivot, EntityX(Cam()), EntityY(Cam()), EntityZ(Cam()));
    MoveEntity(tunel->pivot, 0, 40, 4);
    CameraFogMode(Cam(), 0);
    CameraClsColor(Cam(), 0, 0, 0);
    flash->activa(0.75f, 0.125f, 0.05f);
    HideEntity(bola->pivot);
    ttexto::crea(img_bola, 272, 72, 16, 16, nullptr);
    ttexto::destruye();
}

} // namespace

void IniciaScroller() {
    scroll_y = {0, 512, 1024, 1537};
    fase = 0;
    giro = 0;
    choque = false;
}

void IniciaCamara() {
    cam_hasta = cam_i = cam_j = cam_dist = 0;
    cam_pitch = cam_yaw = cam_vel = 0;
}

void Actualiza() {
    switch (programa::escena) {
    case 0:
        if (Tick() < TICK_ESCENA_1) return Escena0();
        return EmpiezaEscena1();
    case 1:
        if (Tick() < TICK_ESCENA_2) return Escena1();
        return EmpiezaEscena2();
    case 2:
        if (Tick() < TICK_ESCENA_3) return Escena2();
        return EmpiezaEscena3();
    default:
        if (Tick() >= TICK_FINAL) std::exit(0);
    }
}

} // namespace escenas
