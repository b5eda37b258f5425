// tnave: the spaceship of the intro, whose skin carries the live scroller.
#pragma once
#include "cuerpo.h"

class tnave : public tcuerpo {
  public:
    static std::unique_ptr<tnave> crea(const std::shared_ptr<TMesh>& mesh,
                                       const std::shared_ptr<TTexture>& color,
                                       const std::shared_ptr<TTexture>& rampa, tfalloff* caida,
                                       const std::shared_ptr<TTexture>& esfera);
};
