// tcuboide: a walking cube. It tilts forward about its pivot every frame and, on
// each step, lands 3 units further on with its shadow jumping under it.
#pragma once
#include "cuerpo.h"

class tcuboide : public tcuerpo {
  public:
    std::shared_ptr<TMesh> sombra;
    std::shared_ptr<TTexture> texsombra;
    int andando = 0; // a step is due

    static std::unique_ptr<tcuboide> crea(const std::shared_ptr<TMesh>& mesh,
                                          const std::shared_ptr<TTexture>& color,
                                          const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                                          const std::shared_ptr<TTexture>& esfera,
                                          const std::shared_ptr<TTexture>& sombra);
    void anda(float dt);
    // Lays the shadow on the floor under the cube, as each step does.
    void pon_sombra();
};
