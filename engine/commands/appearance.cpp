// Appearance and ordering commands: forward to TEntity. A missing entity or brush
// is left alone; GetEntityBrush of none is none.
#include "vantor.h"

#include "core/entity.h"
#include "geometry/brush.h"

// Each setter here returns 0 for a missing entity without calling TEntity.
int EntityColor(const EntityPtr& ent, float red, float green, float blue) {
    return ent ? ent->EntityColor(red, green, blue) : 0;
}

int EntityAlpha(const EntityPtr& ent, float alpha) { return ent ? ent->EntityAlpha(alpha) : 0; }

int EntityShininess(const EntityPtr& ent, float shine) {
    return ent ? ent->EntityShininess(shine) : 0;
}

int EntityTexture(const EntityPtr& ent, const TexturePtr& tex, int frame, int index) {
    return ent ? ent->EntityTexture(tex, frame, index) : 0;
}

int EntityBlend(const EntityPtr& ent, int blend) { return ent ? ent->EntityBlend(blend) : 0; }

int EntityFX(const EntityPtr& ent, int fx) { return ent ? ent->EntityFX(fx) : 0; }

int EntityAutoFade(const EntityPtr& ent, float near_dist, float far_dist) {
    return ent ? ent->EntityAutoFade(near_dist, far_dist) : 0;
}

int PaintEntity(const EntityPtr& ent, const BrushPtr& brush) {
    // Both the entity and the brush must be present; the brush is passed to the entity by
    // reference.
    return ent && brush ? ent->PaintEntity(*brush) : 0;
}

int EntityOrder(const EntityPtr& ent, int order) { return ent ? ent->EntityOrder(order) : 0; }

// The entity holds its brush as a member rather than a pointer, so what is handed out is whatever
// its Copy returns.
BrushPtr GetEntityBrush(const EntityPtr& ent) { return ent ? ent->brush.Copy() : nullptr; }
