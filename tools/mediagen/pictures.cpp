/*
 * Saves the painted loading picture into the media directory as an opaque RGB PNG, throwing with
 * the path if it cannot be written.
 */
#include <stdexcept>

#include "media.h"
#include "pictures.h"
#include "platform/pixmap.h"

namespace {

void SavePNG(const Canvas& canvas, const std::filesystem::path& path, bool with_alpha) {
    if (!SavePixmapPNG(canvas.ToPixmap(with_alpha), path.string(), 9))
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

void MakePictures(const std::filesystem::path& media) {
    SavePNG(PaintLoadingPicture(), media / "loading.png", false);
}
