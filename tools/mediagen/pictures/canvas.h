// A floating-point RGBA canvas for painting the demo's pictures: gradients,
// soft discs and glyph coverage, blended in linear 0..1 values, then quantised
// into a pixmap for saving.
#pragma once
#include <vector>

#include "platform/pixmap.h"

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour Mix(const Colour& a, const Colour& b, float t);

class Canvas {
  public:
    Canvas(int width, int height, Colour fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Blends colour over the pixel with the given coverage (0..1), compositing
    // "over" when the pixel is not opaque.
    void Blend(int x, int y, const Colour& colour, float coverage);
    // A disc with a soft edge: full inside radius - softness, fading to 0 at radius.
    void SoftDisc(float cx, float cy, float radius, float softness, const Colour& colour);
    // Adds light: colour * intensity falling off as a Gaussian of the distance.
    void Glow(float cx, float cy, float radius, const Colour& colour, float intensity);

    PixmapPtr ToPixmap(bool with_alpha) const;

  private:
    int width_, height_;
    std::vector<Colour> pixels_;
};
