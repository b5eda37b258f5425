// Keyboard and mouse polling. Key codes follow the classic virtual-key numbering:
// Escape 27, Space 32, arrows 37-40, 0-9 48-57, A-Z 65-90, keypad 0-9 96-105,
// keypad * 106, keypad + 107, keypad - 109, keypad . 110, keypad / 111, F1-F12 112-123.
#pragma once

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;

int KeyHit(int key);    // presses of key since the last query for it (0 when none)
int KeyDown(int key);   // 1 while the key is held
void PollSystem();      // drains the window system's event queue
void PressKey(int key); // queues a synthetic press, as if typed
void FlushKeys();
// The pointer's position in window pixels from the top left; 0 without a window.
int MouseX();
int MouseY();
