// Input and sound: hold the right mouse button and move the mouse to look round,
// W A S D to walk (Shift to run), the wheel to change the field of view, and click
// a box to give it a new colour with a click sound. A humming box circles the
// camera: it sounds from its side and fades as it goes away. A gamepad, if one is
// plugged in, looks with its right stick, walks with its left and clicks with A.
// Escape or the window's close button ends it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "vantor.h"

namespace {

constexpr int HERTZ = 22050;

// Sounds made in memory: a low hum that loops, and a short click.
std::vector<int16_t> Tone(int frames, float pitch, float fade) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / HERTZ;
        pcm[static_cast<size_t>(i)] =
            static_cast<int16_t>(9000 * std::sin(6.2832f * pitch * t) * std::exp(-fade * t));
    }
    return pcm;
}

SoundPtr SoundOf(const std::vector<int16_t>& pcm, int flags) {
    return LoadSound(
        CreateStaticAudioSample(pcm.data(), static_cast<int>(pcm.size()), HERTZ, SF_MONO16LE),
        flags);
}

MeshPtr Box(float x, float z, float red, float green, float blue) {
    MeshPtr box = CreateCube();
    PositionEntity(box, x, 1, z);
    EntityColor(box, red, green, blue);
    EntityPickMode(box, PICK_POLYGONS);
    return box;
}

} // namespace

int main() {
    AppTitle("Vantor: input and sound");
    if (Graphics3D(800, 600, 0, 2) != 0) return 1;
    CameraPtr camera = CreateCamera();
    CameraClsColor(camera, 90, 120, 170);
    PositionEntity(camera, 0, 5, -12);
    TurnEntity(camera, 15, 0, 0);
    CreateListener(camera, 1, 1, 2);
    LightPtr sun = CreateLight();
    RotateEntity(sun, 50, -40, 0);
    AmbientLight(80, 80, 80);

    MeshPtr ground = CreatePlane(16);
    EntityColor(ground, 90, 140, 80);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
            Box(static_cast<float>(i * 4 - 8), 4.0f + row * 6, 120.0f + i * 30,
                220.0f - i * 35 - row * 60, 90.0f + i * 25 + row * 80);

    const std::vector<int16_t> hum = Tone(HERTZ, 110, 0), click = Tone(HERTZ / 10, 880, 40);
    SoundPtr click_sound = SoundOf(click, 0);
    MeshPtr speaker = CreateCube();
    ScaleEntity(speaker, 0.4f, 0.4f, 0.4f);
    EntityColor(speaker, 255, 200, 40);
    EmitSound(SoundOf(hum, 1), speaker);

    float zoom = 1;
    bool looking = false;
    for (int frame = 0; !KeyHit(KEY_ESCAPE) && !QuitRequested(); ++frame) {
        // Mouse-look while the right button is held: the pointer is grabbed, so the
        // speeds give its motion however far it goes; otherwise they are only emptied.
        const bool look = MouseDown(2) == 1;
        if (look != looking) GrabPointer(looking = look);
        const int dx = MouseXSpeed(), dy = MouseYSpeed();
        if (looking) TurnEntity(camera, dy * 0.2f, -dx * 0.2f, 0);
        zoom = std::fmax(0.5f, std::fmin(4.0f, zoom + MouseZSpeed() * 0.1f));
        CameraZoom(camera, zoom);

        const float speed = KeyDown(KEY_LSHIFT) || KeyDown(KEY_RSHIFT) ? 0.3f : 0.1f;
        float walk_x = static_cast<float>(KeyDown(KEY_D) - KeyDown(KEY_A)) * speed;
        float walk_z = static_cast<float>(KeyDown(KEY_W) - KeyDown(KEY_S)) * speed;
        bool clicked = MouseHit(1) > 0;
        if (JoyType(0)) {
            TurnEntity(camera, JoyAxis(JOYAXIS_RIGHTY) * 2, -JoyAxis(JOYAXIS_RIGHTX) * 2, 0);
            walk_x += JoyX() * speed;
            walk_z -= JoyY() * speed;
            clicked = clicked || JoyHit(JOY_A) > 0;
        }
        MoveEntity(camera, walk_x, 0, walk_z);

        if (clicked) {
            const float x = JoyType(0) ? GraphicsWidth() / 2.0f : static_cast<float>(MouseX());
            const float y = JoyType(0) ? GraphicsHeight() / 2.0f : static_cast<float>(MouseY());
            EntityPtr picked = CameraPick(camera, x, y);
            if (picked && picked != ground) {
                EntityColor(picked, static_cast<float>(Rand(60, 255)),
                            static_cast<float>(Rand(60, 255)), static_cast<float>(Rand(60, 255)));
                EmitSound(click_sound, picked);
            }
        }

        const float angle = static_cast<float>(frame) * 0.6f;
        PositionEntity(speaker, 8 * std::sin(angle * 0.0174533f), 1.5f,
                       8 * std::cos(angle * 0.0174533f));
        UpdateWorld();
        RenderWorld();
        BeginLumo2D();
        SetColor(255, 255, 255);
        DrawText("right button: look  WASD: walk  wheel: zoom  click: paint", 10, 10);
        if (JoyType(0)) DrawText("gamepad connected", 10, 30);
        EndLumo2D();
        Flip(-1);
    }
    return 0;
}
