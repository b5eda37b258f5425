#include "perfil.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vantor.h"

namespace perfil {

namespace {

using Reloj = std::chrono::steady_clock;

struct tframe {
    int escena = 0;
    double total = 0;
    double fragmentos = 0; // shaded by the renderer, where it can count them
    std::array<double, FASES> fases{};
};

std::string destino;
std::vector<tframe> frames;
tframe actual;
Reloj::time_point inicio_frame;
std::array<Reloj::time_point, FASES> inicio_fase;

double Ms(Reloj::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentil(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

void Escribe() {
    FILE* out = std::fopen(destino.c_str(), "w");
    if (!out) return;
    std::fprintf(out, "scene frames median_ms p99_ms glow%% render%% 2d%% scroller%% "
                      "mfragments mfragments/s\n");
    for (int escena = 0; escena < 4; ++escena) {
        std::vector<double> totales, fragmentos;
        std::array<double, FASES> suma{};
        double suma_total = 0, suma_fragmentos = 0;
        for (const tframe& f : frames) {
            if (f.escena != escena) continue;
            totales.push_back(f.total);
            fragmentos.push_back(f.fragmentos);
            suma_total += f.total;
            suma_fragmentos += f.fragmentos;
            for (int k = 0; k < FASES; ++k)
                suma[k] += f.fases[k];
        }
        if (totales.empty()) continue;
        std::fprintf(out, "%d %zu %.2f %.2f", escena, totales.size(), Percentil(totales, 0.5),
                     Percentil(totales, 0.99));
        for (int k = 0; k < FASES; ++k)
            std::fprintf(out, " %.1f", 100 * suma[k] / suma_total);
        // The renderer's fill rate over the scene: fragments shaded per second of frame time.
        std::fprintf(out, " %.2f %.0f\n", Percentil(fragmentos, 0.5) / 1e6,
                     suma_fragmentos / 1e6 / (suma_total / 1000));
    }
    std::fclose(out);
}

} // namespace

void Activa(const std::string& path) {
    destino = path;
    std::atexit(Escribe);
}

bool Activo() { return !destino.empty(); }

void EmpiezaFrame(int escena) {
    if (!Activo()) return;
    actual = tframe{};
    actual.escena = escena;
    BeginFragmentCount();
    inicio_frame = Reloj::now();
}

// The renderer may queue work and draw it later (a software renderer draws at the
// flip), so each phase waits for its own drawing to finish before it is timed.
void EmpiezaFase(Fase fase) {
    if (!Activo()) return;
    FinishDrawing();
    inicio_fase[fase] = Reloj::now();
}

void TerminaFase(Fase fase) {
    if (!Activo()) return;
    FinishDrawing();
    actual.fases[fase] += Ms(Reloj::now() - inicio_fase[fase]);
}

void TerminaFrame() {
    if (!Activo()) return;
    actual.total = Ms(Reloj::now() - inicio_frame);
    actual.fragmentos = static_cast<double>(EndFragmentCount());
    frames.push_back(actual);
}

} // namespace perfil
