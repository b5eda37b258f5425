// Texture name filter commands.
#include "vantor.h"

#include "geometry/texture_filter.h"

int TextureFilter(const std::string& text, int flags) {
    // text and flags go straight to TTextureFilter; nothing is checked here.
    return TTextureFilter::TextureFilter(text, flags);
}
int ClearTextureFilters() { return TTextureFilter::ClearTextureFilters(); }
