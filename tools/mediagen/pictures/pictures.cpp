/*
 * Paints every picture the demo loads and stores each in the media folder in the format the demo
 * reads it as. It stops with std::runtime_error at the first file or folder that cannot be made.
 * MakePictures pairs each painter with a writer. The shadows, scroller and lettering keep their
 * alpha; the rest are stored opaque.
 */
#include <stdexcept>

#include "media.h"
#include "pictures.h"
#include "platform/pixmap.h"
#include "writers/writer_bmp.h"
#include "writers/writer_jpeg.h"

namespace {

// Turns a failed save into an exception naming the file, so the run stops at the first picture
// that cannot be written.
void SavePNG(const Canvas& canvas, const std::filesystem::path& path, bool with_alpha) {
    if (!SavePixmapPNG(canvas.ToPixmap(with_alpha), path.string(), 6))
        throw std::runtime_error("cannot write " + path.string());
}

// One lettering picture: its file name under textos, the word, and the gradient's colours from the
// top of the letters down.
struct Word {
    const char* file;
    const char* text;
    Colour top, bottom;
};

} // namespace

void MakePictures(const std::filesystem::path& media) {
    SavePNG(PaintLoadingPicture(), media / "loading.png", false);
    SaveBMP(PaintBallPattern().ToPixmap(false), media / "bola.bmp");
    SaveBMP(PaintCheckerFloor().ToPixmap(false), media / "cubo.bmp");
    SavePNG(PaintShipSkin(), media / "nave.png", false);
    SavePNG(PaintRoundShadow(), media / "shadow.png", true);
    SavePNG(PaintBoxShadow(), media / "shadow2.png", true);
    SaveJPEG(PaintSphereMap().ToPixmap(false), media / "spheremap.jpg", 92);
    SavePNG(PaintRimRamp(), media / "rampa_circulo.png", false);
    SaveBMP(PaintLightRamp().ToPixmap(false), media / "rampa_linea.bmp");
    SavePNG(PaintFloorTile(), media / "baldosa.png", false);
    SavePNG(PaintTunnelTile(), media / "baldosa3.png", false);
    SavePNG(PaintScroller(), media / "scroll.png", true);

    // The word pictures go in their own subfolder, which is made first; create_directories reports
    // no error when the folder already exists.
    const std::filesystem::path texts = media / "textos";
    std::error_code error;
    std::filesystem::create_directories(texts, error);
    if (error) throw std::runtime_error("cannot make " + texts.string() + ": " + error.message());
    const Word words[] = {
        {"code.png", "CODE", {0.6f, 1, 1}, {0.1f, 0.45f, 1}},
        {"music.png", "MUSIC", {1, 0.65f, 0.95f}, {0.8f, 0.1f, 0.65f}},
        {"amor.png", "AMOR", {1, 0.55f, 0.5f}, {0.85f, 0.05f, 0.15f}},
        {"party.png", "PARTY", {1, 1, 0.55f}, {1, 0.45f, 0.05f}},
        {"zandro.png", "ZANDRO", {0.75f, 1, 0.55f}, {0.1f, 0.65f, 0.2f}},
    };
    for (const Word& word : words)
        SavePNG(PaintWord(word.text, word.top, word.bottom), texts / word.file, true);
    SavePNG(PaintTitle(), texts / "title.png", true);
    SavePNG(PaintBoingBall(), texts / "bola.png", true);
}
