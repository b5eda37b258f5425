#include "core/light.h"

#include <GL/glew.h>

int TLight::light_no = 0;
int TLight::no_lights = 0;
int TLight::max_lights = 8;
const int TLight::gl_light[8] = {GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3,
                                 GL_LIGHT4, GL_LIGHT5, GL_LIGHT6, GL_LIGHT7};
std::list<std::shared_ptr<TLight>> TLight::light_list;

// ---- Creation, copying and freeing ----

// Specular, constant attenuation and spot exponent are set only here, on the slot
// the new count points to.
void TLight::TakeSlot(int light_type) {
    no_lights += 1;
    const GLenum n = gl_light[no_lights - 1];
    glEnable(n);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(n, GL_SPECULAR, white);
    if (light_type > 1) glLightf(n, GL_CONSTANT_ATTENUATION, 0.0f);
    if (light_type == 3) glLightf(n, GL_SPOT_EXPONENT, 10.0f);
}

std::shared_ptr<TLight> TLight::CreateLight(int light_type,
                                            const std::shared_ptr<TEntity>& parent) {
    if (no_lights >= max_lights) return nullptr;
    auto light = std::make_shared<TLight>();
    light->light_type = light_type;
    TakeSlot(light_type);
    light_list.push_back(light);
    light->Register("Light", parent);
    return light;
}

std::shared_ptr<TEntity> TLight::CopyEntity(const std::shared_ptr<TEntity>& parent) {
    if (no_lights >= max_lights) return nullptr;
    auto copy = std::make_shared<TLight>();
    TakeSlot(light_type);
    light_list.push_back(copy);
    CopyEntityBase(copy, parent);
    copy->light_type = light_type;
    copy->range = range;
    copy->red = red, copy->green = green, copy->blue = blue;
    copy->inner_ang = inner_ang, copy->outer_ang = outer_ang;
    return copy;
}

int TLight::FreeEntity() {
    // light_list may hold the last reference to this light.
    const auto self = shared_from_this();
    TEntity::FreeEntity();
    // A light already freed (with its parent, say) gives up no second slot.
    const bool listed = std::erase_if(light_list, [this](const std::shared_ptr<TLight>& l) {
                            return l.get() == this;
                        }) > 0;
    if (!listed) return 0;
    if (no_lights > 0) no_lights -= 1;
    // The highest slot in use goes, whichever light used it this pass.
    glDisable(gl_light[no_lights]);
    return 0;
}

// ---- Settings ----

int TLight::LightRange(float range) {
    this->range = 1.0f / range;
    return 0;
}

int TLight::LightColor(float red, float green, float blue) {
    this->red = red / 255;
    this->green = green / 255;
    this->blue = blue / 255;
    return 0;
}

int TLight::LightConeAngles(float inner, float outer) {
    inner_ang = inner / 2;
    outer_ang = outer / 2;
    return 0;
}

// ---- One rendering pass ----

int TLight::Update() {
    light_no += 1;
    if (light_no > no_lights) light_no = 1;
    const GLenum n = gl_light[light_no - 1];
    if (Hidden()) {
        glDisable(n);
        return 0;
    }
    glEnable(n);
    // The values below are given in the light's own space.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(&mat.grid[0][0]);

    const GLfloat diffuse[4] = {red, green, blue, 1.0f};
    glLightfv(n, GL_DIFFUSE, diffuse);
    // A direction along the entity's forward axis, or a point at its origin.
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(n, GL_POSITION, light_type <= 1 ? direction : point);
    if (light_type > 1) glLightf(n, GL_LINEAR_ATTENUATION, range);
    if (light_type == 3) {
        const GLfloat forward[3] = {0.0f, 0.0f, -1.0f}; // user +z in internal space
        glLightfv(n, GL_SPOT_DIRECTION, forward);
        glLightf(n, GL_SPOT_CUTOFF, outer_ang);
    }
    glPopMatrix();
    return 0;
}
