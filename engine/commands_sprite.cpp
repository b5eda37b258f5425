// Sprite commands: forward to TSprite. A missing sprite is left alone: setters
// return 0.
#include "vantor.h"

#include "geometry/sprite.h"

// Creation and loading have no null guard; parent is forwarded even when it is null.
std::shared_ptr<TSprite> CreateSprite(const std::shared_ptr<TEntity>& parent) {
    return TSprite::CreateSprite(parent);
}

std::shared_ptr<TSprite> LoadSprite(const std::string& file, int flags,
                                    const std::shared_ptr<TEntity>& parent) {
    return TSprite::LoadSprite(file, flags, parent);
}

int RotateSprite(const std::shared_ptr<TSprite>& sprite, float angle) {
    // Each setter passes back what TSprite returns, so the 0 given for a missing sprite may look
    // the same as a normal result.
    return sprite ? sprite->RotateSprite(angle) : 0;
}

int ScaleSprite(const std::shared_ptr<TSprite>& sprite, float x, float y) {
    return sprite ? sprite->ScaleSprite(x, y) : 0;
}

int HandleSprite(const std::shared_ptr<TSprite>& sprite, float x, float y) {
    return sprite ? sprite->HandleSprite(x, y) : 0;
}

int SpriteViewMode(const std::shared_ptr<TSprite>& sprite, int mode) {
    return sprite ? sprite->SpriteViewMode(mode) : 0;
}
