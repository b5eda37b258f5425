// Text for the demo's pictures, rendered with FreeType from a DejaVu font.
#pragma once
#include <memory>
#include <string>

#include "canvas.h"

class Typeface {
  public:
    // Opens the font file; throws std::runtime_error naming it when it cannot.
    Typeface(const std::string& path, int pixel_size);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    int Width(const std::string& text);
    int Ascent() const;
    int Descent() const;
    // Draws text with its baseline at y, starting at x.
    void Draw(Canvas& canvas, const std::string& text, int x, int baseline, const Colour& colour);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where the generator finds its fonts.
std::string FontPath(const std::string& file_name);
