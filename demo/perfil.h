// Frame-time profile of a run (the demo's --profile option): each frame's time,
// the parts spent in the glow pass, the main render, the 2D layer and the
// scroller, and the fragments the renderer shaded, summarised per scene when the
// program ends.
#pragma once
#include <string>

namespace perfil {

enum Fase { GLOW, RENDER, CAPA_2D, SCROLLER, FASES };

void Activa(const std::string& path); // profile this run; the summary goes to path
bool Activo();
void EmpiezaFrame(int escena);
void EmpiezaFase(Fase fase);
void TerminaFase(Fase fase);
void TerminaFrame();

// Times one phase for the length of a scope.
class tmedida {
  public:
    explicit tmedida(Fase fase) : fase_(fase) { EmpiezaFase(fase_); }
    ~tmedida() { TerminaFase(fase_); }
    tmedida(const tmedida&) = delete;
    tmedida& operator=(const tmedida&) = delete;

  private:
    Fase fase_;
};

} // namespace perfil
