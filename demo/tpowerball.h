// tpowerball: the bouncing ball of the third scene, with a small white core.
#pragma once
#include "cuerpo.h"

class tpowerball : public tcuerpo {
  public:
    std::shared_ptr<TMesh> nucleo;
    float velx = 0, vely = 0, velz = 0; // displacement per frame
    float angx = 0, angz = 100;         // phases of the sideways motion, degrees

    static std::unique_ptr<tpowerball> crea(const std::shared_ptr<TMesh>& mesh,
                                            const std::shared_ptr<TTexture>& color,
                                            const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                                            const std::shared_ptr<TTexture>& esfera);
};
