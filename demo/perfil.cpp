#include "perfil.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace perfil {

namespace {

using Reloj = std::chrono::steady_clock;

struct tframe {
    int escena = 0;
    double total = 0;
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
    std::fprintf(out, "scene frames median_ms p99_ms glow%% render%% 2d%% scroller%%\n");
    for (int escena = 0; escena < 4; ++escena) {
        std::vector<double> totales;
        std::array<double, FASES> suma{};
        double suma_total = 0;
        for (const tframe& f : frames) {
            if (f.escena != escena) continue;
            totales.push_back(f.total);
            suma_total += f.total;
            for (int k = 0; k < FASES; ++k) suma[k] += f.fases[k];
        }
        if (totales.empty()) continue;
        std::fprintf(out, "%d %zu %.2f %.2f", escena, totales.size(), Percentil(totales, 0.5),
                     Percentil(totales, 0.99));
        for (int k = 0; k < FASES; ++k) std::fprintf(out, " %.1f", 100 * suma[k] / suma_total);
        std::fprintf(out, "\n");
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
    inicio_frame = Reloj::now();
}

void EmpiezaFase(Fase fase) {
    if (Activo()) inicio_fase[fase] = Reloj::now();
}

void TerminaFase(Fase fase) {
    if (Activo()) actual.fases[fase] += Ms(Reloj::now() - inicio_fase[fase]);
}

void TerminaFrame() {
    if (!Activo()) return;
    actual.total = Ms(Reloj::now() - inicio_frame);
    frames.push_back(actual);
}

} // namespace perfil
