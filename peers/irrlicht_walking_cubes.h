// IrrlichtWalkingCubes: the demo's walking-cubes scene built in Irrlicht 1.8's
// OpenGL driver, so that the frame-time benchmark can draw it in both engines:
// the floor and the cubes with four texture layers, the cubes' alpha-blended
// shadows, linear fog, and the glow pass (the world drawn into a 512 x 512 render
// target and laid additively, at alpha 0.35, over the next frame through a quad in
// front of the camera). Opens an 800 x 500 window; the picture is 800 x 400 at y 50.
// The caller places every part each frame in our user space, which is Irrlicht's
// too (left-handed, y up). Irrlicht's headers stay inside the .cpp (built as C++17).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

class IrrlichtWalkingCubes {
  public:
    using Point = std::array<float, 3>;
    struct Placement {
        Point position, x_axis, y_axis, z_axis; // world space
    };
    struct Colour {
        int red, green, blue;
    };

    // media: the folder of the demo's generated media; one cube per colour.
    IrrlichtWalkingCubes(const std::string& media, const std::vector<Colour>& cube_colours);
    ~IrrlichtWalkingCubes();
    IrrlichtWalkingCubes(const IrrlichtWalkingCubes&) = delete;
    IrrlichtWalkingCubes& operator=(const IrrlichtWalkingCubes&) = delete;

    void PlaceCube(int n, const Placement& pivot); // the cube's pivot, the edge it tilts over
    void PlaceShadow(int n, const Point& position);
    void PlaceCamera(const Placement& camera);
    void Frame(); // the glow pass, the picture with the glow over it, the buffer swap

  private:
    struct Scene;
    std::unique_ptr<Scene> scene;
};
