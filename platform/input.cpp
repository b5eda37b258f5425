// Keyboard state from SDL events, translated to virtual-key codes, and the mouse
// pointer's position. Closing the window counts as a press of Escape, so the
// program ends the way it always does.
#include "platform/input.h"

#include <SDL.h>

#include <array>

namespace {

constexpr int KEY_COUNT = 256;
std::array<int, KEY_COUNT> hits{};
std::array<bool, KEY_COUNT> down{};

int KeyCodeOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + (sym - SDLK_KP_1);
    switch (sym) {
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
        return 13;
    case SDLK_SPACE:
        return 32;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    case SDLK_KP_0:
        return 96;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    default:
        return 0;
    }
}

bool ValidKey(int key) { return key > 0 && key < KEY_COUNT; }

// The pointer's window position after the pending events; (0, 0) without a window.
void MousePosition(int& x, int& y) {
    x = 0, y = 0;
    PollSystem();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetMouseState(&x, &y);
}

} // namespace

void PollSystem() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            PressKey(KEY_ESCAPE);
            continue;
        }
        if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
        int key = KeyCodeOf(event.key.keysym.sym);
        if (!ValidKey(key)) continue;
        if (event.type == SDL_KEYUP) {
            down[key] = false;
        } else if (!event.key.repeat) {
            down[key] = true;
            ++hits[key];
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

void PressKey(int key) {
    if (ValidKey(key)) ++hits[key];
}

void FlushKeys() {
    PollSystem();
    hits.fill(0);
    down.fill(false);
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
