// TRenderTarget: where the world and the 2D layer draw. That is the display's back
// buffer until SetRenderTarget names a texture; then it is the texture itself,
// through a framebuffer object where the driver has them. Without framebuffer
// objects the picture is drawn in the back buffer's top-left corner and copied
// into the texture when drawing returns to the display.
#pragma once
#include <memory>

class TTexture;

class TRenderTarget {
  public:
    // Set when the display opens; tests turn it off to take the copy path.
    static bool framebuffers_enabled;

    static void SetUpContext(); // looks for the framebuffer entry points
    // A texture (one frame, or the face SetCubeFace chose) or none for the display.
    // Returns 0 when the texture has no such frame; drawing then goes to the display.
    static int SetRenderTarget(const std::shared_ptr<TTexture>& texture, int frame = 0);
    // The size of the picture viewports and the 2D layer are placed in.
    static int Width();
    static int Height();
};
