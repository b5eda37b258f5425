// Reading the window back in tests: pixels in window coordinates (origin top left).
#pragma once
#include <GL/glew.h>

#include <array>
#include <cstdint>

#include "platform/display.h"
#include "platform/image2d.h"
#include "vantor.h"

using Rgb = std::array<int, 3>;

// The colour of window pixel (x, y) in the back buffer, y counted from the top.
inline Rgb ReadPixel(int x, int y, int window_height = 600) {
    Flush2D(); // the 2D layer holds quads back until something else draws or reads
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, window_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance) return false;
    return true;
}

// Whether the fixed-function back end draws (a compatibility context), so that a
// test may read or set the pipeline's own state.
inline bool FixedFunctionContext() { return OpenDisplayContext() == DisplayContext::FixedFunction; }

// Opens the 2D bracket with the layer's draw state plain: solid, white, opaque,
// unturned and unscaled, whatever an earlier test left.
inline void BeginPlain2D() {
    BeginLumo2D();
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetRotation(0);
    SetScale(1, 1);
}

inline bool IsEnabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

inline int GetInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}
