// Lettering set in DejaVu through FreeType: the scroller's message and the
// text pictures the demo cuts into tiles, and the ball that bursts at the end.
#include <cmath>
#include <numbers>
#include <vector>

#include "paint_math.h"
#include "pictures.h"
#include "typeface.h"

namespace {

const std::string kBold = "DejaVuSans-Bold.ttf";
constexpr float kCapHeight = 0.729f; // of the pixel size, for DejaVu Sans Bold

struct Style {
    Colour top, bottom; // the letters' gradient, down their height
    Colour outline{0.04f, 0.04f, 0.12f};
    int outline_width = 4;
};

// The largest size, up to `largest`, at which the text is at most `width` wide.
int FittingSize(const std::string& text, int width, int largest) {
    for (int size = largest;; --size) {
        Typeface face(FontPath(kBold), size);
        if (size <= 8 || face.Width(text) <= width) return size;
    }
}

struct Box {
    int x0, y0, x1, y1; // inclusive
};

// The pixels the text covers, widened by `margin` and kept inside the canvas.
Box CoveredBox(const Canvas& mask, int margin) {
    Box box{mask.width(), mask.height(), -1, -1};
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.at(x, y).a > 0)
                box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x),
                       std::max(box.y1, y)};
    return {std::max(0, box.x0 - margin), std::max(0, box.y0 - margin),
            std::min(mask.width() - 1, box.x1 + margin),
            std::min(mask.height() - 1, box.y1 + margin)};
}

// How much a pixel of the letters at this offset covers with the outline.
std::vector<float> OutlineReach(int r) {
    std::vector<float> reach;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            reach.push_back(Clamp01(r + 0.5f - std::hypot(float(dx), float(dy))));
    return reach;
}

// The outline's coverage at a pixel: the letters' coverage grown by r all round.
float OutlineAt(const Canvas& mask, int x, int y, int r, const std::vector<float>& reach) {
    float outline = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= mask.width() || sy >= mask.height()) continue;
            outline = std::max(outline, mask.at(sx, sy).a * reach[(dy + r) * (2 * r + 1) + dx + r]);
        }
    return outline;
}

// A line of letters: their coverage, drawn in white on a clear canvas, is
// outlined all round and filled with the gradient from the capitals' top to
// the baseline.
void Letter(Canvas& out, const std::string& text, int size, float centre_x, float baseline,
            const Style& style) {
    Typeface face(FontPath(kBold), size);
    Canvas mask(out.width(), out.height(), {1, 1, 1, 0});
    face.Draw(mask, text, static_cast<int>(std::lround(centre_x - face.Width(text) / 2.0f)),
              static_cast<int>(std::lround(baseline)), {1, 1, 1});
    const int r = style.outline_width;
    const std::vector<float> reach = OutlineReach(r);
    const float top = baseline - kCapHeight * size;
    const Box box = CoveredBox(mask, r);
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            out.Blend(x, y, style.outline, OutlineAt(mask, x, y, r, reach));
            const float fill = mask.at(x, y).a;
            if (fill > 0)
                out.Blend(x, y, Mix(style.top, style.bottom, Clamp01((y - top) / (baseline - top))),
                          fill);
        }
    }
}

Canvas Mirrored(const Canvas& canvas) {
    Canvas out(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            out.at(x, y) = canvas.at(canvas.width() - 1 - x, y);
    return out;
}

} // namespace

// The message is one line 2048 pixels long that loops. The demo draws its
// cells turned a quarter clockwise into the ship's texture, which the copy from
// the screen then turns upside down; the line is stored mirrored so that it
// reads right on the ship, first letters first.
Canvas PaintScroller() {
    constexpr int width = 2048, height = 64;
    const std::string message =
        "ZANDRO STUDIOS 2008  *  CODE, MUSIC AND AMOR FOR THE PARTY  *  GREETINGS!  *";
    const int size = FittingSize(message, width - 40, 42);
    Canvas line(width, height, {0, 0, 0, 0});
    Letter(line, message, size, width / 2.0f, height / 2.0f + kCapHeight * size / 2,
           {{1, 0.97f, 0.55f}, {1, 0.45f, 0.08f}, {0.04f, 0.04f, 0.16f}, 3});
    return Mirrored(line);
}

Canvas PaintWord(const std::string& word, Colour top, Colour bottom) {
    constexpr int size = 384;
    Canvas canvas(size, size, {0, 0, 0, 0});
    const int text_size = FittingSize(word, 330, 120);
    Letter(canvas, word, text_size, size / 2.0f, size / 2.0f + kCapHeight * text_size / 2,
           {top, bottom});
    return canvas;
}

// "Zandro Studios 2008" on three lines, the name largest.
Canvas PaintTitle() {
    constexpr int size = 384, gap = 22;
    const std::string lines[] = {"Zandro", "Studios", "2008"};
    const int sizes[] = {FittingSize(lines[0], 330, 104), FittingSize(lines[1], 300, 76), 64};
    float height = 2 * gap;
    for (int s : sizes)
        height += kCapHeight * s;
    float baseline = (size - height) / 2;
    const Style styles[] = {{{1, 1, 1}, {0.55f, 0.75f, 1}},
                            {{1, 1, 1}, {0.55f, 0.75f, 1}},
                            {{1, 0.8f, 0.9f}, {1, 0.35f, 0.6f}}};
    Canvas canvas(size, size, {0, 0, 0, 0});
    for (int k = 0; k < 3; ++k) {
        baseline += kCapHeight * sizes[k];
        Letter(canvas, lines[k], sizes[k], size / 2.0f, baseline, styles[k]);
        baseline += gap;
    }
    return canvas;
}

// A red and white chequered ball, tilted and lit from the upper left, each
// pixel the average of four samples so its edge and squares are smooth.
Canvas PaintBoingBall() {
    constexpr int size = 256;
    constexpr float radius = 118, tilt = 0.35f, pi = std::numbers::pi_v<float>;
    const Colour red{0.9f, 0.1f, 0.12f}, white{0.96f, 0.96f, 0.96f};
    const float lx = -0.45f, ly = 0.6f, lz = 0.66f;
    Canvas canvas(size, size, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int s = 0; s < 4; ++s) {
                const float px = (x + 0.25f + 0.5f * (s % 2) - size / 2.0f) / radius;
                const float py = (size / 2.0f - y - 0.25f - 0.5f * (s / 2)) / radius;
                const float rr = px * px + py * py;
                if (rr >= 1) continue;
                const float pz = std::sqrt(1 - rr);
                // Turn the point by the tilt about the view axis to find its square.
                const float tx = px * std::cos(tilt) + py * std::sin(tilt);
                const float ty = -px * std::sin(tilt) + py * std::cos(tilt);
                const float longitude = std::atan2(tx, pz) + 0.3f, latitude = std::asin(ty);
                const int column = static_cast<int>(std::floor(longitude / (pi / 8)));
                const int row = static_cast<int>(std::floor(latitude / (pi / 8)));
                const Colour base = (column + row) % 2 == 0 ? red : white;
                const float diffuse = std::max(0.0f, px * lx + py * ly + pz * lz);
                const float shine = std::pow(std::max(0.0f, 2 * diffuse * pz - lz), 24.0f);
                const float k = 0.3f + 0.75f * diffuse;
                sum = {sum.r + base.r * k + shine, sum.g + base.g * k + shine,
                       sum.b + base.b * k + shine, sum.a + 1};
            }
            if (sum.a > 0)
                canvas.at(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4};
        }
    }
    return canvas;
}
