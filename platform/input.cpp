// Keyboard, mouse and gamepad state gathered from SDL events, and the request to
// quit. SDL's events are translated into our own (virtual-key codes, Unicode code
// points, gamepad ports), which are then applied to the state the program reads; a
// recording keeps the translated events and a replay applies them again. SDL's own
// SIGINT/SIGTERM handlers are turned off so a signal reaches QuitRequested instead
// of posing as a closed window.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/input_events.h"
#include "platform/session.h"

namespace {

std::array<int, KEY_CODE_COUNT> hits{};
std::array<bool, KEY_CODE_COUNT> down{};
std::deque<char32_t> typed;

constexpr int MOUSE_BUTTONS = 6; // 1..5
std::array<int, MOUSE_BUTTONS> mouse_hits{};
std::array<bool, MOUSE_BUTTONS> mouse_down{};
int wheel = 0;
// While the pointer is grabbed it stays put and only its motion is reported, so
// the speeds add up that motion instead of comparing positions.
bool pointer_grabbed = false;
int motion_x = 0, motion_y = 0;
// The pointer as the events placed it: what the program reads while input is held
// to frames, so a replay gives back the positions the recording saw.
int mouse_x = 0, mouse_y = 0;

// The three speed axes: x, y and the wheel, each read from where its last query left it.
enum SpeedAxis { SPEED_X, SPEED_Y, SPEED_Z };
std::array<int, 3> speed_origin{};

volatile std::sig_atomic_t quit_requested = 0;
bool signals_caught = false;

// Letters, digits and function keys by their label on the layout in use; the
// others by their place.
int KeyCodeOf(SDL_Keycode sym, SDL_Scancode scancode) {
    if (sym >= SDLK_a && sym <= SDLK_z) return KEY_A + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return KEY_0 + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KEY_F1 + (sym - SDLK_F1);
    if (sym >= SDLK_F13 && sym <= SDLK_F24) return KEY_F13 + (sym - SDLK_F13);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return KEY_KP1 + (sym - SDLK_KP_1);
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
        return KEY_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return KEY_BACKSPACE;
    case SDL_SCANCODE_TAB:
        return KEY_TAB;
    case SDL_SCANCODE_RETURN:
        return KEY_ENTER;
    case SDL_SCANCODE_PAUSE:
        return KEY_PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
        return KEY_CAPSLOCK;
    case SDL_SCANCODE_SPACE:
        return KEY_SPACE;
    case SDL_SCANCODE_PAGEUP:
        return KEY_PAGEUP;
    case SDL_SCANCODE_PAGEDOWN:
        return KEY_PAGEDOWN;
    case SDL_SCANCODE_END:
        return KEY_END;
    case SDL_SCANCODE_HOME:
        return KEY_HOME;
    case SDL_SCANCODE_LEFT:
        return KEY_LEFT;
    case SDL_SCANCODE_UP:
        return KEY_UP;
    case SDL_SCANCODE_RIGHT:
        return KEY_RIGHT;
    case SDL_SCANCODE_DOWN:
        return KEY_DOWN;
    case SDL_SCANCODE_PRINTSCREEN:
        return KEY_PRINTSCREEN;
    case SDL_SCANCODE_INSERT:
        return KEY_INSERT;
    case SDL_SCANCODE_DELETE:
        return KEY_DELETE;
    case SDL_SCANCODE_LGUI:
        return KEY_LGUI;
    case SDL_SCANCODE_RGUI:
        return KEY_RGUI;
    case SDL_SCANCODE_APPLICATION:
        return KEY_MENU;
    case SDL_SCANCODE_KP_0:
        return KEY_KP0;
    case SDL_SCANCODE_KP_MULTIPLY:
        return KEY_KP_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
        return KEY_KP_PLUS;
    case SDL_SCANCODE_KP_ENTER:
        return KEY_KP_ENTER;
    case SDL_SCANCODE_KP_MINUS:
        return KEY_KP_MINUS;
    case SDL_SCANCODE_KP_PERIOD:
        return KEY_KP_PERIOD;
    case SDL_SCANCODE_KP_DIVIDE:
        return KEY_KP_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return KEY_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return KEY_SCROLLLOCK;
    case SDL_SCANCODE_LSHIFT:
        return KEY_LSHIFT;
    case SDL_SCANCODE_RSHIFT:
        return KEY_RSHIFT;
    case SDL_SCANCODE_LCTRL:
        return KEY_LCTRL;
    case SDL_SCANCODE_RCTRL:
        return KEY_RCTRL;
    case SDL_SCANCODE_LALT:
        return KEY_LALT;
    case SDL_SCANCODE_RALT:
        return KEY_RALT;
    case SDL_SCANCODE_SEMICOLON:
        return KEY_SEMICOLON;
    case SDL_SCANCODE_EQUALS:
        return KEY_EQUALS;
    case SDL_SCANCODE_COMMA:
        return KEY_COMMA;
    case SDL_SCANCODE_MINUS:
        return KEY_MINUS;
    case SDL_SCANCODE_PERIOD:
        return KEY_PERIOD;
    case SDL_SCANCODE_SLASH:
        return KEY_SLASH;
    case SDL_SCANCODE_GRAVE:
        return KEY_GRAVE;
    case SDL_SCANCODE_LEFTBRACKET:
        return KEY_LEFTBRACKET;
    case SDL_SCANCODE_BACKSLASH:
        return KEY_BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET:
        return KEY_RIGHTBRACKET;
    case SDL_SCANCODE_APOSTROPHE:
        return KEY_APOSTROPHE;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return KEY_NONUSBACKSLASH;
    default:
        return scancode > 0 && scancode < 512 ? KEY_OTHER + scancode : 0;
    }
}

bool ValidKey(int key) { return key > 0 && key < KEY_CODE_COUNT; }

// SDL numbers the buttons left, middle, right; ours are left, right, middle.
int MouseButtonOf(int sdl_button) {
    if (sdl_button == SDL_BUTTON_MIDDLE) return 3;
    if (sdl_button == SDL_BUTTON_RIGHT) return 2;
    return sdl_button;
}

bool ValidButton(int button) { return button > 0 && button < MOUSE_BUTTONS; }

// The characters that control keys type, for GetKey; text input gives the rest.
char32_t TypedByKey(int key) {
    switch (key) {
    case KEY_BACKSPACE:
    case KEY_TAB:
    case KEY_ENTER:
    case KEY_ESCAPE:
        return static_cast<char32_t>(key);
    case KEY_KP_ENTER:
        return 13;
    default:
        return 0;
    }
}

// Code points of UTF-8 text; a malformed byte stands for itself.
void TranslateText(const char* text, std::vector<InputEvent>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? *p : *p & (0x3F >> extra);
        int i = 1;
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i)
            code = code << 6 | (p[i] & 0x3F);
        if (i <= extra) code = *p, i = 1;
        out.push_back({InputKind::Typed, static_cast<std::int32_t>(code)});
        p += i;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& out) {
    const int key = KeyCodeOf(event.keysym.sym, event.keysym.scancode);
    if (!ValidKey(key)) return;
    const InputKind kind = event.type == SDL_KEYUP ? InputKind::KeyUp
                           : event.repeat          ? InputKind::KeyRepeat
                                                   : InputKind::KeyDown;
    out.push_back({kind, key});
}

void TranslateMouseButton(const SDL_MouseButtonEvent& event, std::vector<InputEvent>& out) {
    const int button = MouseButtonOf(event.button);
    if (!ValidButton(button)) return;
    const InputKind kind =
        event.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp;
    out.push_back({kind, button, event.x, event.y});
}

void TranslateWheel(const SDL_MouseWheelEvent& event, std::vector<InputEvent>& out) {
    out.push_back(
        {InputKind::Wheel, event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y});
}

void OnQuitSignal(int signal) {
    if (quit_requested) {
        // Asked twice: the program is not listening, so end it the default way.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    quit_requested = 1;
}

// Sums and differences that damaged input could push past the int range wrap instead.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

int WrappingDifference(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

// The pointer's window position after the pending events; (0, 0) without a window.
// Held to frames, it is where the events of this frame left it.
void MousePosition(int& x, int& y) {
    PollSystem();
    if (InputHeldForFrames()) {
        x = mouse_x, y = mouse_y;
        return;
    }
    x = 0, y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetMouseState(&x, &y);
}

// Where an axis stands now: the pointer's position (or, grabbed, the sum of its
// motion) and the wheel's notches.
int SpeedAxisNow(SpeedAxis axis) {
    if (axis == SPEED_Z) return MouseZ();
    int x, y;
    MousePosition(x, y);
    if (pointer_grabbed) x = motion_x, y = motion_y;
    return axis == SPEED_X ? x : y;
}

int SpeedSinceLastQuery(SpeedAxis axis) {
    const int now = SpeedAxisNow(axis);
    return WrappingDifference(now, std::exchange(speed_origin[axis], now));
}

// ---- Gamepads ----
// The controllers SDL opened, by port, and apart from them what the program reads
// of each port: the events' account, which a replay gives as recorded.
constexpr int JOY_PORTS = 8;
constexpr int JOY_BUTTONS = SDL_CONTROLLER_BUTTON_MAX + 1; // ours count from 1
constexpr int JOY_AXES = JOYAXIS_RIGHTTRIGGER + 1;

struct PadDevice {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};
std::array<PadDevice, JOY_PORTS> pad_devices;

struct Pad {
    bool connected = false;
    std::array<int, JOY_BUTTONS> hits{};
    std::array<bool, JOY_BUTTONS> down{};
    std::array<int, JOY_AXES> axes{}; // -32768..32767
};
std::array<Pad, JOY_PORTS> pads;
bool gamepads_started = false;
// Events made outside the window system's queue (pads found at start), taken first.
std::vector<InputEvent> device_events;

void OpenPad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    for (int port = 0; port < JOY_PORTS; ++port) {
        PadDevice& device = pad_devices[static_cast<size_t>(port)];
        if (device.controller) continue;
        device.controller = SDL_GameControllerOpen(device_index);
        if (!device.controller) return;
        device.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device.controller));
        device_events.push_back({InputKind::PadAdded, port});
        return;
    }
}

void ClosePad(SDL_JoystickID id) {
    for (int port = 0; port < JOY_PORTS; ++port) {
        PadDevice& device = pad_devices[static_cast<size_t>(port)];
        if (!device.controller || device.id != id) continue;
        SDL_GameControllerClose(device.controller);
        device = PadDevice{};
        device_events.push_back({InputKind::PadRemoved, port});
    }
}

int PortOf(SDL_JoystickID id) {
    for (int port = 0; port < JOY_PORTS; ++port)
        if (pad_devices[static_cast<size_t>(port)].controller &&
            pad_devices[static_cast<size_t>(port)].id == id)
            return port;
    return -1;
}

// Started at the first gamepad query; later pads arrive as events.
void StartGamepads() {
    if (gamepads_started) return;
    gamepads_started = true;
    CatchQuitSignals();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        OpenPad(i);
}

Pad* PadAt(int port) {
    StartGamepads();
    PollSystem();
    if (port < 0 || port >= JOY_PORTS || !pads[static_cast<size_t>(port)].connected) return nullptr;
    return &pads[static_cast<size_t>(port)];
}

void TranslateGamepad(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && PortOf(event.cdevice.which) < 0) {
        OpenPad(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        ClosePad(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
        const int port = PortOf(event.cbutton.which);
        const InputKind kind = event.type == SDL_CONTROLLERBUTTONDOWN ? InputKind::PadButtonDown
                                                                      : InputKind::PadButtonUp;
        if (port >= 0) out.push_back({kind, port, event.cbutton.button + 1});
    } else if (event.type == SDL_CONTROLLERAXISMOTION) {
        const int port = PortOf(event.caxis.which);
        if (port >= 0)
            out.push_back({InputKind::PadAxis, port, event.caxis.axis, event.caxis.value});
    }
}

void Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_QUIT:
        out.push_back({InputKind::Quit});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text, out);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(event.button, out);
        break;
    case SDL_MOUSEMOTION:
        out.push_back({InputKind::MouseMove, event.motion.x, event.motion.y, event.motion.xrel,
                       event.motion.yrel});
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, out);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            out.push_back({InputKind::WindowSize, event.window.data1, event.window.data2});
        break;
    default:
        TranslateGamepad(event, out);
    }
}

// ---- Applying events to what the program reads ----
// Every value is checked: a replayed event may come from a damaged file.

void ApplyKey(const InputEvent& event) {
    const int key = event.a;
    if (!ValidKey(key)) return;
    if (event.kind == InputKind::KeyUp) {
        down[static_cast<size_t>(key)] = false;
        return;
    }
    if (event.kind == InputKind::KeyPressed) {
        ++hits[static_cast<size_t>(key)];
        return;
    }
    if (char32_t code = TypedByKey(key)) typed.push_back(code);
    if (event.kind == InputKind::KeyRepeat) return;
    down[static_cast<size_t>(key)] = true;
    ++hits[static_cast<size_t>(key)];
}

void ApplyMouse(const InputEvent& event) {
    if (event.kind == InputKind::MouseMove) {
        mouse_x = event.a, mouse_y = event.b;
        motion_x = WrappingAdd(motion_x, event.c);
        motion_y = WrappingAdd(motion_y, event.d);
        return;
    }
    if (!ValidButton(event.a)) return;
    const auto button = static_cast<size_t>(event.a);
    mouse_x = event.b, mouse_y = event.c;
    mouse_down[button] = event.kind == InputKind::MouseDown;
    if (mouse_down[button]) ++mouse_hits[button];
}

// A window size a display can have; others are ignored.
void ApplyWindowSize(const InputEvent& event) {
    constexpr int LARGEST = 16384;
    if (event.a > 0 && event.b > 0 && event.a <= LARGEST && event.b <= LARGEST)
        WindowResizedTo(event.a, event.b);
}

void ApplyPad(const InputEvent& event) {
    if (event.a < 0 || event.a >= JOY_PORTS) return;
    Pad& pad = pads[static_cast<size_t>(event.a)];
    if (event.kind == InputKind::PadAdded || event.kind == InputKind::PadRemoved) {
        pad = Pad{};
        pad.connected = event.kind == InputKind::PadAdded;
    } else if (event.kind == InputKind::PadAxis) {
        if (event.b >= 0 && event.b < JOY_AXES)
            pad.axes[static_cast<size_t>(event.b)] = std::clamp(event.c, -32768, 32767);
    } else if (event.b >= 1 && event.b < JOY_BUTTONS) {
        const auto button = static_cast<size_t>(event.b);
        pad.down[button] = event.kind == InputKind::PadButtonDown;
        if (pad.down[button]) ++pad.hits[button];
    }
}

} // namespace

void CatchQuitSignals() {
    if (signals_caught) return;
    signals_caught = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::vector<InputEvent> TakeDeviceEvents() {
    std::vector<InputEvent> events;
    events.swap(device_events);
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !gamepads_started) return events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event, events);
        events.insert(events.end(), device_events.begin(), device_events.end());
        device_events.clear();
    }
    return events;
}

void ApplyInputEvent(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyRepeat:
    case InputKind::KeyUp:
    case InputKind::KeyPressed:
        ApplyKey(event);
        break;
    case InputKind::Typed:
        typed.push_back(static_cast<char32_t>(event.a));
        break;
    case InputKind::MouseDown:
    case InputKind::MouseUp:
    case InputKind::MouseMove:
        ApplyMouse(event);
        break;
    case InputKind::Wheel:
        wheel = WrappingAdd(wheel, event.a);
        break;
    case InputKind::WindowSize:
        ApplyWindowSize(event);
        break;
    case InputKind::Quit:
        quit_requested = 1;
        break;
    default:
        ApplyPad(event);
    }
}

// Held to frames, the events wait for the frame's end, where the recording or the
// replay hands them over.
void PollSystem() {
    if (InputHeldForFrames()) return;
    for (const InputEvent& event : TakeDeviceEvents())
        ApplyInputEvent(event);
}

int KeyHit(int key) {
    if (!ValidKey(key)) return 0;
    PollSystem();
    int count = hits[key];
    hits[key] = 0;
    return count;
}

int KeyDown(int key) {
    if (!ValidKey(key)) return 0;
    PollSystem();
    return down[key] ? 1 : 0;
}

int GetKey() {
    PollSystem();
    if (typed.empty()) return 0;
    char32_t code = typed.front();
    typed.pop_front();
    return static_cast<int>(code);
}

void PressKey(int key) {
    if (ValidKey(key)) ++hits[key];
}

void FlushKeys() {
    PollSystem();
    hits.fill(0);
    down.fill(false);
    typed.clear();
    mouse_hits.fill(0);
}

int MouseX() {
    int x, y;
    MousePosition(x, y);
    return x;
}

int MouseY() {
    int x, y;
    MousePosition(x, y);
    return y;
}

int MouseZ() {
    PollSystem();
    return wheel;
}

int MouseXSpeed() { return SpeedSinceLastQuery(SPEED_X); }
int MouseYSpeed() { return SpeedSinceLastQuery(SPEED_Y); }
int MouseZSpeed() { return SpeedSinceLastQuery(SPEED_Z); }

int MouseDown(int button) {
    if (!ValidButton(button)) return 0;
    PollSystem();
    return mouse_down[button] ? 1 : 0;
}

int MouseHit(int button) {
    if (!ValidButton(button)) return 0;
    PollSystem();
    int count = mouse_hits[button];
    mouse_hits[button] = 0;
    return count;
}

void MoveMouse(int x, int y) {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window) return;
    PollSystem();
    SDL_WarpMouseInWindow(window, x, y);
    if (InputHeldForFrames()) mouse_x = x, mouse_y = y;
    if (pointer_grabbed) return; // the speeds count motion, which a warp is not
    speed_origin[SPEED_X] = x;
    speed_origin[SPEED_Y] = y;
}

void GrabPointer(bool on) {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    if (!window) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0)
        std::fprintf(stderr, "GrabPointer: %s\n", SDL_GetError());
    SDL_SetWindowGrab(window, on ? SDL_TRUE : SDL_FALSE);
    PollSystem();
    // The speeds go on from here, in the new mode's terms, without a jump. Held to
    // frames, the grab is taken as done, as the replay of it will be.
    pointer_grabbed = InputHeldForFrames() ? on : SDL_GetRelativeMouseMode() == SDL_TRUE;
    speed_origin[SPEED_X] = SpeedAxisNow(SPEED_X);
    speed_origin[SPEED_Y] = SpeedAxisNow(SPEED_Y);
}

int JoyType(int port) { return PadAt(port) ? 1 : 0; }

static_assert(SDL_CONTROLLER_AXIS_LEFTX == JOYAXIS_LEFTX &&
                  SDL_CONTROLLER_AXIS_TRIGGERRIGHT == JOYAXIS_RIGHTTRIGGER,
              "the axis numbers are SDL's, as the events give them");

float JoyAxis(int axis, int port) {
    Pad* pad = PadAt(port);
    if (!pad || axis < 0 || axis >= JOY_AXES) return 0;
    constexpr float dead_zone = 0.1f; // resting sticks rarely read exactly 0
    float value = static_cast<float>(pad->axes[static_cast<size_t>(axis)]) / 32767.0f;
    value = std::fmax(-1.0f, std::fmin(1.0f, value));
    return std::fabs(value) < dead_zone ? 0.0f : value;
}

float JoyX(int port) { return JoyAxis(JOYAXIS_LEFTX, port); }
float JoyY(int port) { return JoyAxis(JOYAXIS_LEFTY, port); }

int JoyDown(int button, int port) {
    Pad* pad = PadAt(port);
    if (!pad || button < 1 || button >= JOY_BUTTONS) return 0;
    return pad->down[static_cast<size_t>(button)] ? 1 : 0;
}

int JoyHit(int button, int port) {
    Pad* pad = PadAt(port);
    if (!pad || button < 1 || button >= JOY_BUTTONS) return 0;
    int count = pad->hits[button];
    pad->hits[button] = 0;
    return count;
}

int QuitRequested() {
    CatchQuitSignals();
    PollSystem();
    return quit_requested ? 1 : 0;
}

void RequestQuit() { quit_requested = 1; }
