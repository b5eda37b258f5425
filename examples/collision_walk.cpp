// Walking a sphere through a small level with collisions: the arrow keys turn it
// and roll it forwards and back over a floor, up stairs and a ramp and along
// walls, sliding wherever it meets them, while gravity pulls it down. A lift
// rises and sinks and a platform slides to and fro; either carries the player
// standing on it. A second walker paces across the room and stops where it
// meets the player, as the player stops at it. The piece of the level under the
// mouse pointer, found by CameraPick, lights up yellow. Escape ends it.
// With --record FILE the session's input is kept in FILE, and VANTOR_REPLAY=FILE
// plays it back frame for frame.
#include <cmath>
#include <string>
#include <vector>

#include "vantor.h"

namespace {

constexpr int PLAYER = 1, LEVEL = 2, WALKER = 3; // collision types

struct Piece {
    MeshPtr mesh;
    float red, green, blue;
};

// A box of the given size, its base centred at (x, y, z), collided with and
// picked by its polygons.
Piece Block(float x, float y, float z, float width, float height, float depth, float shade) {
    MeshPtr mesh = CreateCube();
    ScaleMesh(mesh, width / 2, height / 2, depth / 2);
    PositionEntity(mesh, x, y + height / 2, z);
    EntityType(mesh, LEVEL);
    EntityPickMode(mesh, PICK_POLYGONS);
    const Piece piece{mesh, 90 + shade, 110 + shade, 140 + shade};
    EntityColor(mesh, piece.red, piece.green, piece.blue);
    return piece;
}

// Floor, four walls, a flight of stairs and a ramp.
std::vector<Piece> BuildLevel() {
    std::vector<Piece> level;
    level.push_back(Block(0, -1, 0, 40, 1, 40, 0));
    level.push_back(Block(0, 0, 20, 40, 3, 1, 30));
    level.push_back(Block(0, 0, -20, 40, 3, 1, 30));
    level.push_back(Block(20, 0, 0, 1, 3, 40, 30));
    level.push_back(Block(-20, 0, 0, 1, 3, 40, 30));
    for (int step = 0; step < 6; ++step)
        level.push_back(Block(8 + step * 1.5f, 0, 8, 1.5f, 0.3f * (step + 1), 6, 10 * step));
    Piece ramp = Block(-8, -0.5f, 6, 4, 0.5f, 12, 60);
    RotateEntity(ramp.mesh, -15, 0, 0); // rises towards +z
    level.push_back(ramp);
    return level;
}

// Lights up the piece under the pointer and gives the others their own colour.
void Highlight(const std::vector<Piece>& level, const EntityPtr& picked) {
    for (const Piece& piece : level) {
        if (piece.mesh == picked) {
            EntityColor(piece.mesh, 255, 230, 60);
        } else {
            EntityColor(piece.mesh, piece.red, piece.green, piece.blue);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--record" && !RecordInput(argv[2])) return 1;
    AppTitle("Vantor: collision walk");
    if (Graphics3D(800, 600, 0, 2, 60) != 0) return 1;
    AmbientLight(90, 90, 100);
    auto sun = CreateLight(1);
    RotateEntity(sun, 50, 30, 0);

    std::vector<Piece> level = BuildLevel();
    // The lift by the ramp's far corner and the platform across the back: moved
    // by the program every frame, like any level piece that moves.
    const Piece lift = Block(-14, 0, -14, 4, 0.5f, 4, 80);
    const Piece platform = Block(0, 1, 14, 4, 0.5f, 4, 80);
    level.push_back(lift);
    level.push_back(platform);

    MeshPtr player = CreateSphere(16);
    ScaleMesh(player, 0.5f, 0.5f, 0.5f);
    EntityColor(player, 220, 70, 50);
    PositionEntity(player, 0, 2, -10);
    EntityRadius(player, 0.5f);
    EntityType(player, PLAYER);
    // Slides measured in x and z only: the sphere walks up the ramp and does not
    // slide back down it when it stops.
    Collisions(PLAYER, LEVEL, COLLIDE_POLYGONS, RESPONSE_SLIDE_XZ);

    // The second walker: the two meet as spheres, whoever walks into whom.
    MeshPtr walker = CreateSphere(12);
    ScaleMesh(walker, 0.5f, 0.5f, 0.5f);
    EntityColor(walker, 60, 180, 90);
    PositionEntity(walker, -8, 0.6f, -10); // paces along the player's row
    EntityRadius(walker, 0.5f);
    EntityType(walker, WALKER);
    Collisions(WALKER, LEVEL, COLLIDE_POLYGONS, RESPONSE_SLIDE_XZ);
    Collisions(PLAYER, WALKER, COLLIDE_SPHERE, RESPONSE_SLIDE_XZ);
    Collisions(WALKER, PLAYER, COLLIDE_SPHERE, RESPONSE_SLIDE_XZ);

    CameraPtr cam = CreateCamera(player);
    PositionEntity(cam, 0, 4, -9);
    RotateEntity(cam, 18, 0, 0);
    CameraClsColor(cam, 40, 50, 70);

    for (int frame = 0; !KeyHit(KEY_ESCAPE) && !QuitRequested(); ++frame) {
        const float time = frame / 60.0f;
        PositionEntity(lift.mesh, -14, 0.25f + 1.5f - 1.5f * std::cos(time), -14);
        PositionEntity(platform.mesh, 8 * std::sin(time * 0.5f), 1.25f, 14);
        // The walker paces from one wall to the other, turning every 8 seconds.
        TranslateEntity(walker, std::fmod(time, 16.0f) < 8 ? 0.06f : -0.06f, -0.1f, 0);

        TurnEntity(player, 0, (KeyDown(KEY_LEFT) - KeyDown(KEY_RIGHT)) * 3.0f, 0);
        MoveEntity(player, 0, 0, (KeyDown(KEY_UP) - KeyDown(KEY_DOWN)) * 0.15f);
        TranslateEntity(player, 0, -0.1f, 0); // gravity
        UpdateWorld();
        Highlight(level,
                  CameraPick(cam, static_cast<float>(MouseX()), static_cast<float>(MouseY())));
        RenderWorld();
        BeginLumo2D();
        Text(10, 10, "Arrows walk, the mouse points, Escape ends");
        EndLumo2D();
        Flip(-1);
    }
    return 0;
}
