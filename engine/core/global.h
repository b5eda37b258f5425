// TGlobal: the engine's world state and world-wide operations. Everything is
// static: opening the 3D display, the OpenGL state the engine draws in, and the
// switches that apply to the whole world (anti-aliasing, wireframe, ambient light).
#pragma once
#include <memory>
#include <vector>

class TCamera;
class TEntity;
class TMesh;

class TGlobal {
  public:
    // The meshes one camera pass draws, with the sorting keys they had when added
    // (added numbers them in the order they joined). SortRenderList turns the list
    // into drawing order.
    struct RenderListEntry {
        std::shared_ptr<TMesh> mesh;
        int added;
        int order;
        float alpha_order;
        float depth; // squared distance from the camera
    };
    using RenderList = std::vector<RenderListEntry>;

    static int width; // display size in pixels
    static int height;
    static int mode;
    static int depth; // colour depth requested from the platform (0 = a window)
    static int rate;
    static float ambient_red, ambient_green, ambient_blue; // 0..1, unclamped
    static int vbo_enabled;
    static int aa;         // accumulation-buffer anti-aliasing on
    static int ACSIZE;     // jittered passes per frame while aa is on
    static int jitter;     // index of the pass being drawn
    static float j[16][2]; // jitter offsets in pixels: [pass][0] x, [pass][1] y

    // Also makes an uncaught VantorError end the program as EndOnUncaughtError does.
    // Finishes drawing into a texture, forgets the display's GPU objects and closes it.
    static int EndGraphics();
    static int Graphics3D(int width, int height, int depth, int mode, int rate);
    // The display has a new size (a window resized, or a new Graphics3D): cameras
    // that covered the whole display cover it again, and width and height follow.
    static void FollowDisplaySize(int new_width, int new_height);
    // Terminate handler: an uncaught VantorError's line on standard error, then
    // exit status 1; any other exception goes to the handler there was before.
    [[noreturn]] static void EndOnUncaughtError();
    // Full screen (modes 0 and 1) needs a depth, 16 by default; any other mode is a window.
    static int RequestedDepth(int depth, int mode);
    static int AntiAlias(int samples);
    static int Wireframe(int enable);
    static int AmbientLight(float red, float green, float blue);
    // Once per frame: the collision step, then every playing animated entity's
    // animation time steps by its speed times anim_speed and its mesh is posed.
    static int UpdateWorld(float anim_speed);
    // Frees every entity (entities non-zero) and every texture (textures non-zero);
    // brushes are kept in no list, so that argument changes nothing.
    static int ClearWorld(int entities, int brushes, int textures);
    // Draws every visible camera, through the accumulation buffer while aa is on.
    static int RenderWorld();
    static int RenderWorldAA();
    static int RenderCamera(const std::shared_ptr<TCamera>& cam);
    // Sets ent's fade_alpha from its distance to cam: 0 up to fade_near, 1 from fade_far.
    static int AutoFade(const std::shared_ptr<TCamera>& cam, const std::shared_ptr<TMesh>& ent);
    // The start-up texture filter, then SetUpContext.
    static int GraphicsInit();
    // Probes the driver and puts the current context into the engine's state, the
    // 2D layer's state pushed beneath it.
    static void SetUpContext();
    // The engine's fixed drawing state (lighting, depth, fog, culling, scissor).
    static int EnableStates();
    // depth: the mesh's squared distance from the camera, which orders opaque meshes
    static int RenderListAdd(const std::shared_ptr<TMesh>& mesh, RenderList& list, float depth = 0);
    // Drawing order: positive orders, highest first (equal orders: later added
    // first); opaque order-0 meshes, later added first; transparent order-0
    // meshes, farthest first (equal distances: earlier added first); negative
    // orders, highest first (equal orders: earlier added first).
    static void SortRenderList(RenderList& list);
    static int UpdateSprites(const std::shared_ptr<TCamera>& cam, const RenderList& list);

    // Keeps the other side's whole drawing state (the 2D layer's) aside.
    static void PushAllState();
    // Brings back what PushAllState kept.
    static void PopAllState();

  private:
    static void StepAnimation(const std::shared_ptr<TEntity>& ent, float anim_speed);
};
