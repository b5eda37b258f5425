// TLight: the entity that lights meshes. At most eight exist; each rendering pass
// numbers them onto the render device's light slots 0..7 anew, in list order, as
// their Update is called.
#pragma once
#include <list>
#include <memory>

#include "core/entity.h"

class TLight : public TEntity {
  public:
    int light_type = 0;   // 1 directional (also 0 and below), 2 point, 3 spot
    float range = 0.001f; // linear attenuation: the reciprocal of LightRange's range
    float red = 1.0f, green = 1.0f, blue = 1.0f; // diffuse colour, 0..1
    float inner_ang = 0.0f;  // half the inner cone angle, degrees; kept, not drawn
    float outer_ang = 45.0f; // half the outer cone angle: the spot's cut-off

    static int light_no;   // 1-based number of the slot used by the last Update
    static int no_lights;  // lights in use
    static int max_lights; // 8: the device's slots
    static std::list<std::shared_ptr<TLight>> light_list; // in creation order

    std::shared_ptr<TEntity> CopyEntity(const std::shared_ptr<TEntity>& parent) override;
    int FreeEntity() override;
    // Takes the next slot and sets it from this light, inside a camera pass.
    int Update() override;

    // None when eight lights exist already.
    static std::shared_ptr<TLight> CreateLight(int light_type,
                                               const std::shared_ptr<TEntity>& parent);
    // Claims a slot for every light in the list, in order, on a display that opened
    // after they were made.
    static void ClaimSlots();
    int LightRange(float range);
    int LightColor(float red, float green, float blue); // 0..255
    int LightConeAngles(float inner, float outer);      // full angles, degrees

  private:
    // Claims the next light slot and sets the values that never change per pass.
    static void TakeSlot(int light_type);
};
