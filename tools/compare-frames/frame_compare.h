// Comparing two pictures of the same frame drawn by different back ends: the share
// of pixels whose channels all lie within 2 levels, and the pixels that differ by
// more than 24 levels in some channel (a difference one sees). A frame passes with
// 99.5 % of its pixels close and fewer than 16 visibly different ones (a lone edge
// pixel that rasterisation rounds the other way is no visible difference).
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/pixmap.h"

namespace frame_compare {

constexpr int kCloseLevels = 2;
constexpr int kVisibleLevels = 24;
constexpr double kCloseShare = 0.995;
constexpr int kVisiblePixels = 16;

struct FrameResult {
    std::string name;
    double close_share = 1.0;
    int visible = 0;
    int max_difference = 0;
};

inline int Channel(const PixmapPtr& p, int x, int y, int c) { return p->PixelPtr(x, y)[c]; }

inline FrameResult Compare(const std::string& name, const PixmapPtr& a, const PixmapPtr& b) {
    FrameResult r;
    r.name = name;
    long close = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(Channel(a, x, y, c) - Channel(b, x, y, c)));
            close += worst <= kCloseLevels;
            r.visible += worst > kVisibleLevels;
            r.max_difference = std::max(r.max_difference, worst);
        }
    r.close_share = static_cast<double>(close) / (static_cast<double>(a->width) * a->height);
    return r;
}

inline bool Fails(const FrameResult& r) {
    return r.close_share < kCloseShare || r.visible >= kVisiblePixels;
}

} // namespace frame_compare
