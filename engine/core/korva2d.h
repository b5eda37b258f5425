// TKorva2D: switches OpenGL between the engine's 3D state and the 2D image
// layer's state. The side not in use waits on OpenGL's own attribute and matrix
// stacks, so each switch is one pop or one push of everything.
#pragma once
#include <string>

class TKorva2D {
  public:
    static int Text(int x, int y, const std::string& text);
    static int BeginLumo2D();
    static int EndLumo2D();
    // Outside the bracket the 2D layer refuses to draw: OpenGL holds the 3D state.
    static void Refuse2DOutside();
};
