/*
 * Paints on a float RGBA canvas stored row by row in one vector, indexed y * width + x. Blend
 * mixes a colour into a single pixel; SoftDisc builds on it for anti-aliased discs, while Glow
 * adds light directly without touching alpha. ToPixmap clamps every channel to 0..1 and rounds it
 * to 8 bits, so values above 1 only clip at the end.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Colour Mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage) {
    // Pixels off the canvas are ignored, so shapes may cross its edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float t = std::clamp(coverage * colour.a, 0.0f, 1.0f);
    Colour& p = at(x, y);
    // Over an opaque pixel the colour is a straight blend and alpha stays at 1.
    if (p.a >= 1) {
        p.r += (colour.r - p.r) * t;
        p.g += (colour.g - p.g) * t;
        p.b += (colour.b - p.b) * t;
        return;
    }
    // Over a partly clear pixel the colours mix by their opacities, so text
    // painted on a clear canvas keeps its colour to the very edge.
    const float a = t + p.a * (1 - t);
    // When both colours are fully clear, the pixel is left alone, which also avoids dividing by
    // zero.
    if (a <= 0) return;
    const float keep = p.a * (1 - t) / a;
    p.r = colour.r * (t / a) + p.r * keep;
    p.g = colour.g * (t / a) + p.g * keep;
    p.b = colour.b * (t / a) + p.b * keep;
    p.a = a;
}

void Canvas::SoftDisc(float cx, float cy, float radius, float softness, const Colour& colour) {
    // The scan box is padded by one pixel and clamped to the canvas.
    int x0 = std::max(0, static_cast<int>(cx - radius - 1));
    int x1 = std::min(width_ - 1, static_cast<int>(cx + radius + 1));
    int y0 = std::max(0, static_cast<int>(cy - radius - 1));
    int y1 = std::min(height_ - 1, static_cast<int>(cy + radius + 1));
    float inner = std::max(0.0f, radius - softness);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d >= radius) continue;
            // For example, radius 5 with softness 2 is full out to distance 3, and at distance 4
            // its coverage is 0.5; the 1e-3 floor keeps a hard edge from dividing by zero.
            float coverage = d <= inner ? 1.0f : (radius - d) / std::max(softness, 1e-3f);
            Blend(x, y, colour, coverage);
        }
    }
}

void Canvas::Glow(float cx, float cy, float radius, const Colour& colour, float intensity) {
    // At three radii the falloff is exp(-9), about 0.0001, so nothing beyond is drawn.
    int reach = static_cast<int>(radius * 3);
    for (int y = std::max(0, static_cast<int>(cy) - reach);
         y <= std::min(height_ - 1, static_cast<int>(cy) + reach); ++y) {
        for (int x = std::max(0, static_cast<int>(cx) - reach);
             x <= std::min(width_ - 1, static_cast<int>(cx) + reach); ++x) {
            float dx = (x + 0.5f - cx) / radius, dy = (y + 0.5f - cy) / radius;
            // At one radius from the centre, k is intensity * e^-1, about 0.37 of the intensity.
            float k = intensity * std::exp(-(dx * dx + dy * dy));
            Colour& p = at(x, y);
            p.r += colour.r * k;
            p.g += colour.g * k;
            p.b += colour.b * k;
        }
    }
}

PixmapPtr Canvas::ToPixmap(bool with_alpha) const {
    auto format = with_alpha ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    auto pixmap = CreatePixmap(width_, height_, format);
    auto quantise = [](float v) {
        // For example, 0.5 becomes lround(127.5) = 128.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = pixmap->PixelPtr(0, y);
        for (int x = 0; x < width_; ++x) {
            const Colour& p = pixels_[static_cast<size_t>(y) * width_ + x];
            *row++ = quantise(p.r);
            *row++ = quantise(p.g);
            *row++ = quantise(p.b);
            if (with_alpha) *row++ = quantise(p.a);
        }
    }
    return pixmap;
}
