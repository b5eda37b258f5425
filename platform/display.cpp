// The display: an SDL window with an OpenGL context. Opening it also opens the
// render device on the context and puts it into the 2D layer's state. Flip presents the back
// buffer, paces to the opening rate, writes capture frames and steps the virtual clock.
#include "platform/display.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/image2d.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/pixmap.h"
#include "platform/session.h"
#include "render/device.h"

namespace {

struct Display {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0, height = 0, rate = 0;
    double next_flip_ms = 0;
    bool resized = false;                        // since the last WindowResized
    int windowed_width = 0, windowed_height = 0; // the window's size before SetFullscreen
    DisplayContext kind = DisplayContext::FixedFunction;
};

Display display;
std::string app_title = "Vantor";
#ifdef __EMSCRIPTEN__
bool force_windowed = true; // a page's canvas, which the page itself scales to the window
#else
bool force_windowed = false;
#endif

struct Capture {
    std::string dir; // the folder asked for; empty: none
    int every = 1;
    bool failed = false; // the folder could not be made or a frame written: said once
};

Capture capture;

bool Capturing() { return !capture.dir.empty() && !capture.failed; }

int64_t flip_count = 0;
int64_t scripted_flips = 0; // Escape is pressed at this flip; 0 when the run is not scripted

// VANTOR_CAPTURE_DIR, read before main while the working directory is still the
// one the program was started from (programs may enter their own folder first),
// so that a relative folder is where its user meant.
const std::string capture_dir_from_environment = [] {
    const char* dir = std::getenv("VANTOR_CAPTURE_DIR");
    if (!dir || !*dir) return std::string();
    std::error_code error;
    const auto absolute = std::filesystem::absolute(dir, error);
    return error ? std::string(dir) : absolute.string();
}();

// Runs for tests of whole programs, and captures: VANTOR_RUN_FRAMES=N runs the
// program on the virtual clock and, at its Nth flip, presses Escape and asks it
// to quit; VANTOR_CAPTURE_DIR=DIR writes every frame (every Nth with
// VANTOR_CAPTURE_EVERY=N) into DIR until the program ends, with or without it.
void ReadRunEnvironment() {
    const char* every = std::getenv("VANTOR_CAPTURE_EVERY");
    if (!capture_dir_from_environment.empty())
        CaptureFrames(capture_dir_from_environment, every ? std::atoi(every) : 1);
    const char* frames = std::getenv("VANTOR_RUN_FRAMES");
    if (!frames || std::atoi(frames) <= 0) return;
    scripted_flips = std::atoi(frames);
    UseVirtualClock(true);
}

// A capture needs no window system: where there is none, SDL's off-screen driver
// gives an OpenGL context through EGL, so a capture runs without an X server.
void ChooseOffscreenDriverForCapture() {
#ifdef __EMSCRIPTEN__
    return; // a page always has its canvas
#endif
    if (!Capturing() || std::getenv("SDL_VIDEODRIVER")) return;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

// Mesa's software renderer (llvmpipe) rasterises with one thread per core by
// default, and a core then idles while the last thread finishes the last tiles of a
// picture, or while the program thread prepares the next. One thread more keeps
// every core busy; the picture does not change. Other drivers ignore the setting,
// and one the user made stays. Read when the driver starts, so set before video.
void SetRasteriserThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores == 0) return;
    setenv("LP_NUM_THREADS", std::to_string(cores + 1).c_str(), 0);
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    ReadRunEnvironment();
    ChooseOffscreenDriverForCapture();
    SetRasteriserThreads();
    CatchQuitSignals();
    const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") || Capturing();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    // Without a window system SDL falls back to drawing off screen, where nobody
    // would see the picture; that is only wanted when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver_chosen || (driver != "offscreen" && driver != "dummy")) return true;
    std::fprintf(stderr, "No display to show the picture on (no window system found)\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

DisplayContext chosen_context = DisplayContext::FixedFunction;
bool context_chosen = false; // by the program, over the environment

DisplayContext ContextFromEnvironment() {
#ifdef __EMSCRIPTEN__
    return DisplayContext::ES30; // a browser's only OpenGL: WebGL 2, which is OpenGL ES 3.0
#endif
    const char* name = std::getenv("VANTOR_RENDERER");
    const std::string renderer = name ? name : "";
    if (renderer == "shaders") return DisplayContext::Core33;
    if (renderer == "gles") return DisplayContext::ES30;
    if (!renderer.empty() && renderer != "fixed")
        std::fprintf(stderr, "VANTOR_RENDERER=%s is none of fixed, shaders, gles; using fixed\n",
                     renderer.c_str());
    return DisplayContext::FixedFunction;
}

// The context's API and version; the fixed-function pipeline takes SDL's default,
// a compatibility context. The shader contexts have no accumulation buffer.
void SetContextAttributes(DisplayContext context) {
#ifdef __EMSCRIPTEN__
    context = DisplayContext::ES30;
#endif
    if (context == DisplayContext::Core33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else if (context == DisplayContext::ES30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
}

// The device draws on the context as it was asked for: no second guess from its
// version string.
render::Profile ProfileOf(DisplayContext context) {
#ifdef __EMSCRIPTEN__
    context = DisplayContext::ES30;
#endif
    switch (context) {
    case DisplayContext::Core33:
        return render::Profile::Core;
    case DisplayContext::ES30:
        return render::Profile::ES;
    case DisplayContext::FixedFunction:
        break;
    }
    return render::Profile::Compatibility;
}

void SetBufferAttributes(int flags, bool with_accum) {
    SDL_GL_ResetAttributes();
    SetContextAttributes(ChosenDisplayContext());
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (flags & GRAPHICS_BACKBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & GRAPHICS_ALPHABUFFER) ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & GRAPHICS_DEPTHBUFFER) ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & GRAPHICS_STENCILBUFFER) ? 8 : 0);
    int accum = with_accum ? 16 : 0;
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
}

SDL_Window* CreateWindow(int width, int height, bool fullscreen) {
    Uint32 window_flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    window_flags |= fullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page scales the canvas to its window; the picture keeps its own size.
    window_flags &= ~SDL_WINDOW_RESIZABLE;
#endif
    return SDL_CreateWindow(app_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, window_flags);
}

// The device forgets the context's objects before the context goes.
void CloseDisplay() {
    render::CloseContext();
    if (display.context) SDL_GL_DeleteContext(display.context);
    Forget2DContextObjects();
    if (display.window) SDL_DestroyWindow(display.window);
    display = Display{};
}

// The rate a Flip waits for: the display's, unless the program asks for none. A
// browser shows the canvas only at its own refresh, so a frame flipped sooner is
// never seen: there every Flip waits, at 60 a second where no rate was given. A
// loop that flips at once would draw two to four frames for each one shown, and
// under a browser's virtual time (a headless screenshot after a time budget),
// where drawing takes no time, need as many frames more to reach the budget.
int PacingRate(int sync) {
#ifdef __EMSCRIPTEN__
    (void)sync;
    return display.rate > 0 ? display.rate : 60;
#else
    return sync == 0 ? 0 : display.rate;
#endif
}

void PaceToRate(int sync) {
    const int rate = PacingRate(sync);
    if (rate <= 0 || VirtualClockInUse()) return;
    double period = 1000.0 / rate;
    double now = static_cast<double>(SDL_GetTicks64());
    if (display.next_flip_ms > now) {
        SDL_Delay(static_cast<Uint32>(display.next_flip_ms - now));
        display.next_flip_ms += period;
    } else {
        display.next_flip_ms = now + period;
    }
}

// A frame that cannot be written (a full disk, a folder gone) ends the capture
// with one line, rather than one line a frame.
void CaptureFrame() {
    if (!Capturing() || flip_count % capture.every != 0) return;
    auto frame = CreatePixmap(display.width, display.height, PixelFormat::RGB888);
    render::ReadBackBuffer(display.width, display.height, *frame);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05lld.png", static_cast<long long>(flip_count));
    if (SavePixmapPNG(frame, capture.dir + name, 1)) return;
    std::fprintf(stderr, "Cannot write capture frame %s%s: capturing stops\n", capture.dir.c_str(),
                 name);
    capture.failed = true;
}

// An open display keeps its context (and with it every texture and buffer made in
// it, and its buffer flags): the window takes the new size and screen mode.
int ChangeDisplay(int width, int height, bool fullscreen, int rate) {
    SDL_SetWindowFullscreen(display.window, 0);
    SDL_SetWindowSize(display.window, width, height);
    if (fullscreen && SDL_SetWindowFullscreen(display.window, SDL_WINDOW_FULLSCREEN) != 0)
        std::fprintf(stderr, "Cannot show a %dx%d display full screen: %s\n", width, height,
                     SDL_GetError());
    display.width = width;
    display.height = height;
    display.rate = rate;
    display.next_flip_ms = 0;
    Init2DState(width, height);
    return 1;
}

} // namespace

void AppTitle(const std::string& title) {
    app_title = title;
    if (display.window) SDL_SetWindowTitle(display.window, title.c_str());
}

bool GraphicsModeExists(int width, int height, int depth, int rate) {
    if (force_windowed) return true;
    if (!InitVideo()) return false;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        int bits = SDL_BITSPERPIXEL(mode.format);
        bool depth_fits = depth == 0 || bits == depth || (depth == 32 && bits == 24);
        bool rate_fits = rate == 0 || mode.refresh_rate == 0 || mode.refresh_rate == rate;
        if (mode.w == width && mode.h == height && depth_fits && rate_fits) return true;
    }
    return false;
}

int Graphics(int width, int height, int depth, int rate, int flags) {
    if (!InitVideo()) return 0;
    bool fullscreen = depth != 0 && !force_windowed;
    if (display.window && display.context) return ChangeDisplay(width, height, fullscreen, rate);
    CloseDisplay();
    bool want_accum = (flags & GRAPHICS_ACCUMBUFFER) != 0 &&
                      ChosenDisplayContext() == DisplayContext::FixedFunction;
    SetBufferAttributes(flags, want_accum);
    display.window = CreateWindow(width, height, fullscreen);
    if (!display.window && want_accum) {
        std::fprintf(stderr, "No accumulation buffer available; opening the display without it\n");
        SetBufferAttributes(flags, false);
        display.window = CreateWindow(width, height, fullscreen);
    }
    if (!display.window) {
        std::fprintf(stderr, "Cannot open a %dx%d display: %s\n", width, height, SDL_GetError());
        return 0;
    }
    display.context = SDL_GL_CreateContext(display.window);
    if (!display.context) {
        std::fprintf(stderr, "Cannot create an OpenGL context: %s\n", SDL_GetError());
        CloseDisplay();
        return 0;
    }
    SDL_GL_SetSwapInterval(0); // Flip paces itself to the requested rate
    display.width = width;
    display.height = height;
    display.rate = rate;
    display.kind = ChosenDisplayContext();
    render::OpenContext(ProfileOf(display.kind));
    Init2DState(width, height);
    return 1;
}

void ChooseDisplayContext(DisplayContext context) {
    chosen_context = context;
    context_chosen = true;
}

DisplayContext ChosenDisplayContext() {
    if (!context_chosen) {
        chosen_context = ContextFromEnvironment();
        context_chosen = true;
    }
    return chosen_context;
}

DisplayContext OpenDisplayContext() { return display.kind; }

void CloseGraphics() {
    if (!display.window) return;
    Flush2D();
    CloseDisplay();
}

void Flip(int sync) {
    if (!display.window) return;
    Flush2D();
    CaptureFrame();
    PaceToRate(sync);
    SDL_GL_SwapWindow(display.window);
#ifdef __EMSCRIPTEN__
    // The browser shows the canvas and runs its events only when the program gives
    // it back control: SDL's swap above yields to it (Asyncify), so the loop stays
    // the program's own. The page hears of the first frame (it measures how soon
    // one is shown).
    if (flip_count == 0) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
#endif
    ++flip_count;
    AdvanceVirtualClock();
    PollSystem();
    if (flip_count != scripted_flips) return;
    // The scripted run ends a program listening for either; a recording keeps both.
    InjectInput({InputKind::KeyPressed, KEY_ESCAPE});
    InjectInput({InputKind::Quit});
}

void FinishDrawing() {
    Flush2D();
    render::Finish();
}

void BeginFragmentCount() {
    Flush2D();
    render::BeginFragmentCount();
}

std::uint64_t EndFragmentCount() {
    Flush2D();
    return render::EndFragmentCount();
}

void CountEachDraw(bool on) {
    Flush2D();
    render::CountEachDraw(on);
}

bool CountingEachDraw() { return render::CountingEachDraw(); }

std::vector<DrawCount> TakeDrawCounts() { return render::TakeDrawCounts(); }

void HidePointer() {
    if (InitVideo()) SDL_ShowCursor(SDL_DISABLE);
}

void SetFullscreen(bool on) {
    if (!display.window || on == Fullscreen()) return;
    if (on) SDL_GetWindowSize(display.window, &display.windowed_width, &display.windowed_height);
    if (SDL_SetWindowFullscreen(display.window, on ? SDL_WINDOW_FULLSCREEN : 0) != 0)
        std::fprintf(stderr, "SetFullscreen: %s\n", SDL_GetError());
    // Back in a window it takes its old size: without a window manager nothing else gives it.
    if (!on && display.windowed_width > 0)
        SDL_SetWindowSize(display.window, display.windowed_width, display.windowed_height);
}

bool Fullscreen() {
    return display.window && (SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowResizedTo(int width, int height) {
    if (!display.window || (width == display.width && height == display.height)) return;
    display.width = width;
    display.height = height;
    display.resized = true;
}

int WindowResized() {
    PollSystem();
    return std::exchange(display.resized, false) ? 1 : 0;
}

void ShowPointer() {
    if (InitVideo()) SDL_ShowCursor(SDL_ENABLE);
}

int GraphicsWidth() { return display.width; }
int GraphicsHeight() { return display.height; }
bool GraphicsOpen() { return display.window != nullptr; }

void ForceWindowedDisplay(bool windowed) { force_windowed = windowed; }

// Asked again for the same folder (the demo changes only how often), a capture
// that failed stays stopped.
void CaptureFrames(const std::string& dir, int every) {
    capture.every = every > 0 ? every : 1;
    if (dir == capture.dir) return;
    capture.dir = dir;
    capture.failed = false;
    if (dir.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!error) return;
    std::fprintf(stderr, "Cannot make the capture folder %s (%s): nothing is captured\n",
                 dir.c_str(), error.message().c_str());
    capture.failed = true;
}
