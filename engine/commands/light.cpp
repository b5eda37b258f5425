// Light commands: forward to TLight. A missing light is left alone: setters return 0.
#include "vantor.h"

#include "core/light.h"

LightPtr CreateLight(int light_type, const EntityPtr& parent) {
    return TLight::CreateLight(light_type, parent);
}

int LightRange(const LightPtr& light, float range) { return light ? light->LightRange(range) : 0; }

int LightColor(const LightPtr& light, float red, float green, float blue) {
    return light ? light->LightColor(red, green, blue) : 0;
}

int LightConeAngles(const LightPtr& light, float inner, float outer) {
    return light ? light->LightConeAngles(inner, outer) : 0;
}
