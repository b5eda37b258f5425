// Sprite commands: forward to TSprite. A missing sprite is left alone: setters
// return 0.
#include "vantor.h"

#include "commands/display_required.h"
#include "geometry/sprite.h"

SpritePtr CreateSprite(const EntityPtr& parent) { return TSprite::CreateSprite(parent); }

// Before Graphics3D the sprite comes without its texture, as LoadTexture gives none.
SpritePtr LoadSprite(const std::string& file, int flags, const EntityPtr& parent) {
    if (!DisplayOpenFor("LoadSprite", file)) return TSprite::CreateSprite(parent);
    return TSprite::LoadSprite(file, flags, parent);
}

int RotateSprite(const SpritePtr& sprite, float angle) {
    return sprite ? sprite->RotateSprite(angle) : 0;
}

int ScaleSprite(const SpritePtr& sprite, float x, float y) {
    return sprite ? sprite->ScaleSprite(x, y) : 0;
}

int HandleSprite(const SpritePtr& sprite, float x, float y) {
    return sprite ? sprite->HandleSprite(x, y) : 0;
}

int SpriteViewMode(const SpritePtr& sprite, int mode) {
    return sprite ? sprite->SpriteViewMode(mode) : 0;
}
