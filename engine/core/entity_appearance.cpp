// How an entity is drawn: the values it writes into its own brush, its distance
// fade range and its drawing order.
#include "core/entity.h"

int TEntity::EntityColor(float red, float green, float blue) {
    return brush.BrushColor(red, green, blue);
}

int TEntity::EntityAlpha(float alpha) { return brush.BrushAlpha(alpha); }

int TEntity::EntityShininess(float shine) { return brush.BrushShininess(shine); }

int TEntity::EntityTexture(const std::shared_ptr<TTexture>& tex, int frame, int index) {
    return brush.BrushTexture(tex, frame, index);
}

int TEntity::EntityBlend(int blend) { return brush.BrushBlend(blend); }

int TEntity::EntityFX(int fx) { return brush.BrushFX(fx); }

int TEntity::EntityAutoFade(float near_dist, float far_dist) {
    auto_fade = 1;
    fade_near = near_dist;
    fade_far = far_dist;
    return 0;
}

int TEntity::PaintEntity(const TBrush& brush) {
    this->brush.PaintFrom(brush);
    return 0;
}

int TEntity::EntityOrder(int order) {
    this->order = order;
    return 0;
}
