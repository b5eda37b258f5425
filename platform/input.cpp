// Keyboard, mouse and gamepad state gathered from SDL events, and the request to
// quit. Keys are translated to virtual-key codes; typed text is kept as Unicode
// code points for GetKey. SDL's own SIGINT/SIGTERM handlers are turned off so a
// signal reaches QuitRequested instead of posing as a closed window.
#include "platform/input.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"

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
void QueueText(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? *p : *p & (0x3F >> extra);
        int i = 1;
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i)
            code = code << 6 | (p[i] & 0x3F);
        if (i <= extra) code = *p, i = 1;
        typed.push_back(code);
        p += i;
    }
}

void OnKey(const SDL_KeyboardEvent& event) {
    int key = KeyCodeOf(event.keysym.sym, event.keysym.scancode);
    if (!ValidKey(key)) return;
    if (event.type == SDL_KEYUP) {
        down[key] = false;
        return;
    }
    if (char32_t code = TypedByKey(key)) typed.push_back(code);
    if (event.repeat) return;
    down[key] = true;
    ++hits[key];
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    int button = MouseButtonOf(event.button);
    if (!ValidButton(button)) return;
    mouse_down[button] = event.type == SDL_MOUSEBUTTONDOWN;
    if (mouse_down[button]) ++mouse_hits[button];
}

void OnMotion(const SDL_MouseMotionEvent& event) {
    motion_x += event.xrel;
    motion_y += event.yrel;
}

void OnWheel(const SDL_MouseWheelEvent& event) {
    wheel += event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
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

// The pointer's window position after the pending events; (0, 0) without a window.
void MousePosition(int& x, int& y) {
    x = 0, y = 0;
    PollSystem();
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
    return now - std::exchange(speed_origin[axis], now);
}

// ---- Gamepads ----
constexpr int JOY_PORTS = 8;
constexpr int JOY_BUTTONS = SDL_CONTROLLER_BUTTON_MAX + 1; // ours count from 1

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<int, JOY_BUTTONS> hits{};
};
std::array<Pad, JOY_PORTS> pads;
bool gamepads_started = false;

void OpenPad(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    for (Pad& pad : pads) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(device_index);
        if (pad.controller)
            pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        return;
    }
}

void ClosePad(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.controller && pad.id == id) {
            SDL_GameControllerClose(pad.controller);
            pad = Pad{};
        }
}

Pad* PadOf(SDL_JoystickID id) {
    for (Pad& pad : pads)
        if (pad.controller && pad.id == id) return &pad;
    return nullptr;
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
    if (port < 0 || port >= JOY_PORTS || !pads[port].controller) return nullptr;
    return &pads[port];
}

void OnGamepadEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !PadOf(event.cdevice.which)) {
        OpenPad(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        ClosePad(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        Pad* pad = PadOf(event.cbutton.which);
        if (pad && event.cbutton.button + 1 < JOY_BUTTONS) ++pad->hits[event.cbutton.button + 1];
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

void PollSystem() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !gamepads_started) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit_requested = 1;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event.key);
            break;
        case SDL_TEXTINPUT:
            QueueText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            OnMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(event.wheel);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                WindowResizedTo(event.window.data1, event.window.data2);
            break;
        default:
            OnGamepadEvent(event);
        }
    }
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
    // The speeds go on from here, in the new mode's terms, without a jump.
    pointer_grabbed = SDL_GetRelativeMouseMode() == SDL_TRUE;
    speed_origin[SPEED_X] = SpeedAxisNow(SPEED_X);
    speed_origin[SPEED_Y] = SpeedAxisNow(SPEED_Y);
}

int JoyType(int port) { return PadAt(port) ? 1 : 0; }

float JoyAxis(int axis, int port) {
    static constexpr SDL_GameControllerAxis sdl_axes[] = {
        SDL_CONTROLLER_AXIS_LEFTX,       SDL_CONTROLLER_AXIS_LEFTY,
        SDL_CONTROLLER_AXIS_RIGHTX,      SDL_CONTROLLER_AXIS_RIGHTY,
        SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    Pad* pad = PadAt(port);
    if (!pad || axis < 0 || axis > JOYAXIS_RIGHTTRIGGER) return 0;
    constexpr float dead_zone = 0.1f; // resting sticks rarely read exactly 0
    float value = SDL_GameControllerGetAxis(pad->controller, sdl_axes[axis]) / 32767.0f;
    value = std::fmax(-1.0f, std::fmin(1.0f, value));
    return std::fabs(value) < dead_zone ? 0.0f : value;
}

float JoyX(int port) { return JoyAxis(JOYAXIS_LEFTX, port); }
float JoyY(int port) { return JoyAxis(JOYAXIS_LEFTY, port); }

int JoyDown(int button, int port) {
    Pad* pad = PadAt(port);
    if (!pad || button < 1 || button >= JOY_BUTTONS) return 0;
    auto sdl_button = static_cast<SDL_GameControllerButton>(button - 1);
    return SDL_GameControllerGetButton(pad->controller, sdl_button) ? 1 : 0;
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
