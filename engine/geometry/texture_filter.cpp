/*
 * Registers and clears the name filters whose flags are ORed into the flags of each loaded texture
 * whose name matches.
 */
#include "geometry/texture_filter.h"

std::list<std::shared_ptr<TTextureFilter>> TTextureFilter::filter_list;

int TTextureFilter::TextureFilter(const std::string& text, int flags) {
    auto filter = std::make_shared<TTextureFilter>();
    filter->text = text;
    filter->flags = flags;
    filter_list.push_back(filter);
    return 0;
}

int TTextureFilter::ClearTextureFilters() {
    // This also drops the default filter, so later loads keep just their own flags.
    filter_list.clear();
    return 0;
}
