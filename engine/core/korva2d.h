// TKorva2D: switches the render device between the engine's 3D state and the 2D
// image layer's state (the side not in use waits aside: on the fixed-function
// pipeline, on OpenGL's own attribute and matrix stacks), and writes text over
// the 3D frame.
#pragma once
#include <string>

class TKorva2D {
  public:
    static int Text(int x, int y, const std::string& text);
    static int BeginLumo2D();
    static int EndLumo2D();
    // Outside the bracket the 2D layer refuses to draw: the device holds the 3D state.
    static void Refuse2DOutside();
};
