// The display: one SDL window with an OpenGL context, its page flip, the pointer,
// and the frame-capture seam that writes every presented frame to a PNG file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/device.h"

// Buffer flags for Graphics().
constexpr int GRAPHICS_BACKBUFFER = 2;
constexpr int GRAPHICS_ALPHABUFFER = 4;
constexpr int GRAPHICS_DEPTHBUFFER = 8;
constexpr int GRAPHICS_STENCILBUFFER = 16;
constexpr int GRAPHICS_ACCUMBUFFER = 32;

void AppTitle(const std::string& title);                             // title of a windowed display
bool GraphicsModeExists(int width, int height, int depth, int rate); // rate 0 = any
// depth 0: window; 1 on success. Called again while open, it keeps the OpenGL
// context (and the buffers it was opened with) and changes only the window.
int Graphics(int width, int height, int depth, int rate, int flags);
// Closes the window and its context; the render device forgets every GPU object
// of it. The next Graphics() opens a new one.
void CloseGraphics();

// Which OpenGL the next display opens: the compatibility profile the fixed-function
// back end draws with (the default), a 3.3 core-profile context, or an OpenGL ES 3.0
// context, both drawn by the shader back end. VANTOR_RENDERER=shaders or =gles in
// the environment chooses as well; a choice made in the program wins.
enum class DisplayContext { FixedFunction, Core33, ES30 };
void ChooseDisplayContext(DisplayContext context);
DisplayContext ChosenDisplayContext(); // what the next display opens
DisplayContext OpenDisplayContext();   // what the open display uses

void Flip(int sync); // present; -1 paces to the opening rate
void HidePointer();
void ShowPointer();
// A window switches to the whole screen at its size (the display's mode changes,
// or the window takes the screen's size, which the picture then follows) and back
// to its earlier size.
void SetFullscreen(bool on);
bool Fullscreen();
// The window was resized by its user: GraphicsWidth and GraphicsHeight follow, and
// WindowResized says 1 once afterwards.
void WindowResizedTo(int width, int height);
int WindowResized();
int GraphicsWidth();
int GraphicsHeight();
bool GraphicsOpen();
void FinishDrawing(); // waits until the GPU has drawn all it was given
// Counts the fragments shaded between the two calls; 0 where the driver cannot count.
void BeginFragmentCount();
std::uint64_t EndFragmentCount();
// Fragments per draw call, for profiling. While counting is on, the engine's and the
// 2D layer's draw calls each add an entry (what was drawn, and its fragments); every
// entry waits for its draw to finish. Counting each draw and the count above exclude
// each other.
using DrawCount = render::DrawCount;
void CountEachDraw(bool on);
bool CountingEachDraw();
std::vector<DrawCount> TakeDrawCounts(); // the entries since the last call

// Forces every later Graphics() call into a window (every mode then "exists").
void ForceWindowedDisplay(bool windowed);
// Writes every Nth presented frame as DIR/frame-NNNNN.png (numbered by flip),
// making DIR and its parents; an empty DIR stops. A folder that cannot be made, or
// a frame that cannot be written, is said once on standard error and ends the
// capture. VANTOR_CAPTURE_DIR=DIR in the environment captures every frame (every
// Nth with VANTOR_CAPTURE_EVERY=N).
void CaptureFrames(const std::string& dir, int every);
