// Texture name filters: flags added to every texture whose file name contains
// a filter's text. The engine registers ("", 9) when the display opens, so by
// default loaded textures are colour and mipmapped.
#pragma once
#include <list>
#include <memory>
#include <string>

class TTextureFilter {
  public:
    std::string text;
    int flags = 0;

    static std::list<std::shared_ptr<TTextureFilter>> filter_list;

    static int TextureFilter(const std::string& text, int flags); // appends a filter
    static int ClearTextureFilters();                             // removes every filter
};
