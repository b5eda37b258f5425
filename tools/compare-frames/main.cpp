// vantor-compare-frames REFERENCE OTHER [WORST_DIR [N]]: compares the frames two
// captures of one run share (frame-NNNNN.png in both folders). For each it counts
// the pixels whose channels all lie within 2 levels of the reference and those
// that differ by more than 24 levels in some channel (a difference one sees), and
// prints one line per frame that fails either bound, then a summary. With
// WORST_DIR, the N frames with the fewest close pixels (default 4) are written
// there side by side: reference, other, and their difference amplified eight
// times. Exit status 0 when every frame keeps 99.5 % of its pixels close and
// shows no visible difference, 1 otherwise, 2 on bad input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCloseLevels = 2;
constexpr int kVisibleLevels = 24;
constexpr double kCloseShare = 0.995;
// A visible difference is one over a patch of pixels, not a lone edge pixel that
// rasterisation rounds the other way.
constexpr int kVisiblePixels = 16;

struct FrameResult {
    std::string name;
    double close_share = 1.0;
    int visible = 0;
    int max_difference = 0;
};

int Channel(const PixmapPtr& p, int x, int y, int c) { return p->PixelPtr(x, y)[c]; }

FrameResult Compare(const std::string& name, const PixmapPtr& a, const PixmapPtr& b) {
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

bool Fails(const FrameResult& r) {
    return r.close_share < kCloseShare || r.visible >= kVisiblePixels;
}

void WriteSideBySide(const PixmapPtr& a, const PixmapPtr& b, const fs::path& path) {
    auto out = CreatePixmap(a->width * 3, a->height, PixelFormat::RGB888);
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int va = Channel(a, x, y, c), vb = Channel(b, x, y, c);
                out->PixelPtr(x, y)[c] = static_cast<uint8_t>(va);
                out->PixelPtr(a->width + x, y)[c] = static_cast<uint8_t>(vb);
                out->PixelPtr(2 * a->width + x, y)[c] =
                    static_cast<uint8_t>(std::min(255, 8 * std::abs(va - vb)));
            }
    if (!SavePixmapPNG(out, path.string(), 6))
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
}

PixmapPtr LoadRgb(const fs::path& path) {
    auto p = LoadPixmap(path.string());
    if (p && p->format != PixelFormat::RGB888) p = ConvertPixmap(p, PixelFormat::RGB888);
    return p;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s REFERENCE OTHER [WORST_DIR [N]]\n", argv[0]);
        return 2;
    }
    const fs::path reference = argv[1], other = argv[2];
    const std::string worst_dir = argc > 3 ? argv[3] : "";
    const int worst_count = argc > 4 ? std::atoi(argv[4]) : 4;
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(reference, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame-", 0) == 0 && fs::exists(other / name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        std::fprintf(stderr, "No frames in both %s and %s\n", reference.c_str(), other.c_str());
        return 2;
    }
    std::vector<FrameResult> results;
    for (const auto& name : names) {
        auto a = LoadRgb(reference / name), b = LoadRgb(other / name);
        if (!a || !b || a->width != b->width || a->height != b->height) {
            std::fprintf(stderr, "%s: cannot compare (missing or sizes differ)\n", name.c_str());
            return 2;
        }
        results.push_back(Compare(name, a, b));
        const FrameResult& r = results.back();
        if (Fails(r))
            std::printf("%s: %.3f %% close, %d visibly different pixels, max %d levels\n",
                        name.c_str(), 100 * r.close_share, r.visible, r.max_difference);
    }
    std::vector<FrameResult> by_share = results;
    std::sort(by_share.begin(), by_share.end(),
              [](const auto& x, const auto& y) { return x.close_share < y.close_share; });
    const long failing = std::count_if(results.begin(), results.end(), Fails);
    std::printf("%zu frames compared, %ld outside the bounds; worst:\n", results.size(), failing);
    for (int i = 0; i < std::min<int>(worst_count, static_cast<int>(by_share.size())); ++i) {
        const FrameResult& r = by_share[static_cast<std::size_t>(i)];
        std::printf("  %s: %.3f %% close, %d visibly different pixels, max %d levels\n",
                    r.name.c_str(), 100 * r.close_share, r.visible, r.max_difference);
        if (worst_dir.empty()) continue;
        fs::create_directories(worst_dir, error);
        WriteSideBySide(LoadRgb(reference / r.name), LoadRgb(other / r.name),
                        fs::path(worst_dir) / r.name);
    }
    return failing == 0 ? 0 : 1;
}
