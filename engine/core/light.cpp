/*
 * Lights occupy numbered light slots of the render device. no_lights counts the slots, capped by
 * max_lights. Creating or copying a light takes the next slot, and freeing releases the highest
 * one. light_list holds the listed lights in creation order, and ClaimSlots reclaims slots from 0
 * in that order. Update is called once per light each pass and cycles light_no, so successive
 * calls fill slots 0 to no_lights - 1.
 */
#include "core/light.h"

#include <algorithm>

#include "render/device.h"

int TLight::light_no = 0;
int TLight::no_lights = 0;
int TLight::max_lights = 8;
std::list<std::shared_ptr<TLight>> TLight::light_list;

// ---- Creation, copying and freeing ----

// The slot the new count points to.
void TLight::TakeSlot(int light_type) {
    // Example: with 2 lights, the count becomes 3 and slot 2 is claimed.
    no_lights += 1;
    render::ClaimLightSlot(no_lights - 1, light_type);
}

std::shared_ptr<TLight> TLight::CreateLight(int light_type,
                                            const std::shared_ptr<TEntity>& parent) {
    // At the cap, nullptr is returned and nothing is created or claimed.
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
    render::ReleaseLightSlot(no_lights);
    return 0;
}

void TLight::ClaimSlots() {
    int slot = 0;
    for (const auto& light : light_list)
        render::ClaimLightSlot(slot++, light->light_type);
}

// ---- Settings ----

int TLight::LightRange(float range) {
    // Stores the reciprocal, which Update sends as linear attenuation: a range of 10 stores 0.1.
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
    // Full cone angles come in and half angles are stored: 90 becomes 45. Only the outer
    // half-angle reaches the device, as the cutoff.
    inner_ang = inner / 2;
    outer_ang = outer / 2;
    return 0;
}

// ---- One rendering pass ----

int TLight::Update() {
    light_no += 1;
    // Example with 3 lights: light_no runs 1, 2, 3, 1, and the slot is always light_no - 1.
    if (light_no > no_lights) light_no = 1;
    render::Light light;
    light.slot = light_no - 1;
    light.hidden = Hidden();
    light.type = light_type;
    light.red = red, light.green = green, light.blue = blue;
    light.linear_attenuation = range;
    light.cutoff = outer_ang;
    // Copies the 16 floats of mat in memory order.
    std::copy_n(&mat.grid[0][0], 16, light.matrix);
    render::SetLight(light);
    return 0;
}
