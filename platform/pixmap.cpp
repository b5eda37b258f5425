// The pixmap service: creation, windows, copies, format conversion, bilinear
// resizing and colour masking. Every operation reads rows through the pitch, so
// windows that share their parent's pixels work everywhere.
#include "pixmap.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "filesystem.h"
#include "log.h"
#include "pixmap_codecs.h"

namespace {
// Refuses sizes no real image reaches (256 MiB: 8192 x 8192 RGBA), so a forged
// header cannot exhaust memory, even with the copies a texture load makes.
constexpr uint64_t kMaxPixmapBytes = uint64_t{1} << 28;

struct Rgba {
    uint8_t r, g, b, a;
};

// Expands any of the three formats to four channels: grey is copied into red, green and blue, and
// formats without alpha read as opaque (255).
Rgba ReadPixel(const uint8_t* p, PixelFormat format) {
    switch (format) {
    case PixelFormat::I8:
        return {p[0], p[0], p[0], 255};
    case PixelFormat::RGB888:
        return {p[0], p[1], p[2], 255};
    case PixelFormat::RGBA8888:
        break;
    }
    return {p[0], p[1], p[2], p[3]};
}

// Converting to I8 stores the truncated mean of red, green and blue, so (30, 60, 91) becomes 60;
// converting to RGB888 drops alpha.
void WritePixel(uint8_t* p, PixelFormat format, Rgba c) {
    switch (format) {
    case PixelFormat::I8:
        p[0] = static_cast<uint8_t>((c.r + c.g + c.b) / 3);
        return;
    case PixelFormat::RGBA8888:
        p[3] = c.a;
        [[fallthrough]];
    case PixelFormat::RGB888:
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        return;
    }
}

// Where a destination index samples its source along one axis: pixel centres are
// aligned, so halving averages pairs of source pixels.
struct Tap {
    int first, second;
    float weight; // of the second
};

std::vector<Tap> BilinearTaps(int source_size, int target_size) {
    std::vector<Tap> taps(target_size);
    const float ratio = static_cast<float>(source_size) / static_cast<float>(target_size);
    for (int i = 0; i < target_size; ++i) {
        // The clamp keeps the position at 0 or above, so the int cast below floors it, and it
        // keeps the second tap inside the source at the far edge.
        const float at = std::clamp((static_cast<float>(i) + 0.5f) * ratio - 0.5f, 0.0f,
                                    static_cast<float>(source_size - 1));
        const int first = static_cast<int>(at);
        taps[i] = {first, std::min(first + 1, source_size - 1), at - static_cast<float>(first)};
    }
    return taps;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The image format a file's signature names, or none.
const char* ImageKind(const std::vector<uint8_t>& file) {
    // A signature is only compared when the file is at least as long as the signature.
    const auto starts = [&](std::initializer_list<uint8_t> signature) {
        return file.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), file.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return "PNG";
    if (starts({0xFF, 0xD8, 0xFF})) return "JPEG";
    if (starts({'B', 'M'})) return "BMP";
    return nullptr;
}

bool SameColour(const uint8_t* p, int r, int g, int b) {
    return p[0] == r && p[1] == g && p[2] == b;
}

// A masked pixel takes the mean colour of its unmasked neighbours, so filtering
// at the edge of a transparent area does not bleed the mask colour in.
void FillFromNeighbours(TPixmap& pixmap, const std::vector<uint8_t>& masked, int x, int y) {
    int sum[3] = {0, 0, 0};
    int count = 0;
    // Looks at the 3 x 3 block around the pixel, clipped at the image edges. The masked pixel is
    // skipped along with any other masked pixel.
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, pixmap.height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, pixmap.width - 1); ++nx) {
            if (masked[static_cast<size_t>(ny) * pixmap.width + nx]) continue;
            const uint8_t* p = pixmap.PixelPtr(nx, ny);
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++count;
        }
    }
    // When every neighbour is masked, the pixel keeps the mask colour. The mean is truncated, so
    // neighbours with red 10 and 21 give 15.
    if (count == 0) return;
    uint8_t* p = pixmap.PixelPtr(x, y);
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(sum[c] / count);
}
} // namespace

int BytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::I8:
        return 1;
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGBA8888:
        break;
    }
    return 4;
}

// A window uses its parent's pitch, so consecutive rows may be further apart than width times
// bytes per pixel.
uint8_t* TPixmap::PixelPtr(int x, int y) {
    return storage->data() + offset + static_cast<size_t>(y) * pitch +
           static_cast<size_t>(x) * BytesPerPixel(format);
}

const uint8_t* TPixmap::PixelPtr(int x, int y) const {
    return const_cast<TPixmap*>(this)->PixelPtr(x, y);
}

PixmapPtr CreatePixmap(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0) return nullptr;
    const uint64_t pitch = static_cast<uint64_t>(width) * BytesPerPixel(format);
    // The size is worked out in 64 bits before any narrowing. A zero width or height passes and
    // gives empty storage.
    if (pitch * static_cast<uint64_t>(height) > kMaxPixmapBytes) return nullptr;
    auto pixmap = std::make_shared<TPixmap>();
    pixmap->width = width;
    pixmap->height = height;
    pixmap->pitch = static_cast<int>(pitch);
    pixmap->format = format;
    try {
        // If the allocation fails, the function returns null instead of throwing.
        pixmap->storage = std::make_shared<std::vector<uint8_t>>(pitch * height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return pixmap;
}

PixmapPtr PixmapWindow(const PixmapPtr& pixmap, int x, int y, int width, int height) {
    if (!pixmap || x < 0 || y < 0 || width < 0 || height < 0) return nullptr;
    // Written as a subtraction so that x + width cannot overflow int.
    if (x > pixmap->width - width || y > pixmap->height - height) return nullptr;
    // The copied TPixmap keeps the parent's storage and pitch. Adding the parent's offset lets a
    // window of a window point into the same pixels.
    auto window = std::make_shared<TPixmap>(*pixmap);
    window->width = width;
    window->height = height;
    window->offset = pixmap->offset + static_cast<size_t>(y) * pixmap->pitch +
                     static_cast<size_t>(x) * BytesPerPixel(pixmap->format);
    return window;
}

PixmapPtr CopyPixmap(const PixmapPtr& pixmap) {
    if (!pixmap) return nullptr;
    PixmapPtr copy = CreatePixmap(pixmap->width, pixmap->height, pixmap->format);
    if (!copy) return nullptr;
    for (int y = 0; y < pixmap->height; ++y)
        std::copy_n(pixmap->PixelPtr(0, y), copy->pitch, copy->PixelPtr(0, y));
    return copy;
}

PixmapPtr ConvertPixmap(const PixmapPtr& pixmap, PixelFormat format) {
    if (!pixmap) return nullptr;
    // Even when no conversion is needed, the result is still an independent copy.
    if (pixmap->format == format) return CopyPixmap(pixmap);
    PixmapPtr converted = CreatePixmap(pixmap->width, pixmap->height, format);
    if (!converted) return nullptr;
    const int in_step = BytesPerPixel(pixmap->format);
    const int out_step = BytesPerPixel(format);
    for (int y = 0; y < pixmap->height; ++y) {
        const uint8_t* in = pixmap->PixelPtr(0, y);
        uint8_t* out = converted->PixelPtr(0, y);
        for (int x = 0; x < pixmap->width; ++x, in += in_step, out += out_step)
            WritePixel(out, format, ReadPixel(in, pixmap->format));
    }
    return converted;
}

PixmapPtr ResizePixmap(const PixmapPtr& pixmap, int width, int height) {
    // An empty source is refused because its taps would index rows and columns that do not exist.
    if (!pixmap || width <= 0 || height <= 0 || pixmap->width <= 0 || pixmap->height <= 0)
        return nullptr;
    PixmapPtr resized = CreatePixmap(width, height, pixmap->format);
    if (!resized) return nullptr;
    // Every byte of a pixel is treated as a channel, so alpha is filtered along with the colours.
    const int channels = BytesPerPixel(pixmap->format);
    const std::vector<Tap> columns = BilinearTaps(pixmap->width, width);
    const std::vector<Tap> rows = BilinearTaps(pixmap->height, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* upper = pixmap->PixelPtr(0, rows[y].first);
        const uint8_t* lower = pixmap->PixelPtr(0, rows[y].second);
        uint8_t* out = resized->PixelPtr(0, y);
        for (const Tap& column : columns) {
            const int left = column.first * channels;
            const int right = column.second * channels;
            for (int c = 0; c < channels; ++c) {
                const float top = Lerp(upper[left + c], upper[right + c], column.weight);
                const float bottom = Lerp(lower[left + c], lower[right + c], column.weight);
                *out++ = static_cast<uint8_t>(Lerp(top, bottom, rows[y].weight) + 0.5f);
            }
        }
    }
    return resized;
}

PixmapPtr MaskPixmap(const PixmapPtr& pixmap, int r, int g, int b) {
    // The work is done on an RGBA copy, so the caller's pixmap is left unchanged. Any alpha the
    // source had is replaced by 0 or 255.
    PixmapPtr masked = ConvertPixmap(pixmap, PixelFormat::RGBA8888);
    if (!masked) return nullptr;
    const int width = masked->width;
    std::vector<uint8_t> is_masked(static_cast<size_t>(width) * masked->height);
    for (int y = 0; y < masked->height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = masked->PixelPtr(x, y);
            // Mask components outside 0..255 never match any pixel.
            const bool hit = SameColour(p, r, g, b);
            is_masked[static_cast<size_t>(y) * width + x] = hit;
            p[3] = hit ? 0 : 255;
        }
    }
    // This pass runs only after every pixel has been marked, so a neighbour further along is
    // already known to be masked and is not averaged in.
    for (int y = 0; y < masked->height; ++y)
        for (int x = 0; x < width; ++x)
            if (is_masked[static_cast<size_t>(y) * width + x])
                FillFromNeighbours(*masked, is_masked, x, y);
    return masked;
}

PixmapPtr DecodePixmap(std::span<const uint8_t> file) {
    // The decoders are tried in order, and the first one that returns a pixmap wins.
    if (PixmapPtr pixmap = DecodePng(file)) return pixmap;
    if (PixmapPtr pixmap = DecodeJpeg(file)) return pixmap;
    return DecodeBmp(file);
}

PixmapPtr LoadPixmap(const std::string& path) {
    if (const FileProblem problem = CheckFile(path); problem != FileProblem::Readable) {
        ReportFileProblem(path, Wording(problem));
        return nullptr;
    }
    // When the file cannot be opened, the returned vector is empty, and every decoder then fails.
    const std::vector<uint8_t> file = ReadWholeFile(path);
    if (PixmapPtr pixmap = DecodePixmap(file)) return pixmap;
    // The signature is checked only to word the report: it separates a recognised but undecodable
    // file from one of an unknown kind. The 8192 figure matches kMaxPixmapBytes for RGBA.
    const char* kind = ImageKind(file);
    ReportFileProblem(path, kind ? std::string("damaged or cut-short ") + kind +
                                       " image, or one larger than 8192 x 8192"
                                 : "not a PNG, JPEG or BMP image");
    return nullptr;
}
