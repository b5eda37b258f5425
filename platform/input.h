// Keyboard, mouse, gamepads and the request to quit. Key codes follow the classic
// virtual-key numbering (Escape 27, A-Z 65-90, F1 112, left Shift 160, ...); a key
// without a number there (media keys and the like) arrives as KEY_OTHER + its SDL
// scancode. Mouse buttons: 1 left, 2 right, 3 middle, 4 and 5 the side buttons.
#pragma once

// ---- Key codes ----------------------------------------------------------------------
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_PAUSE = 19;
constexpr int KEY_CAPSLOCK = 20;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_PAGEUP = 33;
constexpr int KEY_PAGEDOWN = 34;
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_PRINTSCREEN = 44;
constexpr int KEY_INSERT = 45;
constexpr int KEY_DELETE = 46;
constexpr int KEY_0 = 48; // KEY_0 + n for the digit n
constexpr int KEY_1 = 49;
constexpr int KEY_2 = 50;
constexpr int KEY_3 = 51;
constexpr int KEY_4 = 52;
constexpr int KEY_5 = 53;
constexpr int KEY_6 = 54;
constexpr int KEY_7 = 55;
constexpr int KEY_8 = 56;
constexpr int KEY_9 = 57;
constexpr int KEY_A = 65; // letters are their capital's code: KEY_A + n, or 'A'
constexpr int KEY_B = 66;
constexpr int KEY_C = 67;
constexpr int KEY_D = 68;
constexpr int KEY_E = 69;
constexpr int KEY_F = 70;
constexpr int KEY_G = 71;
constexpr int KEY_H = 72;
constexpr int KEY_I = 73;
constexpr int KEY_J = 74;
constexpr int KEY_K = 75;
constexpr int KEY_L = 76;
constexpr int KEY_M = 77;
constexpr int KEY_N = 78;
constexpr int KEY_O = 79;
constexpr int KEY_P = 80;
constexpr int KEY_Q = 81;
constexpr int KEY_R = 82;
constexpr int KEY_S = 83;
constexpr int KEY_T = 84;
constexpr int KEY_U = 85;
constexpr int KEY_V = 86;
constexpr int KEY_W = 87;
constexpr int KEY_X = 88;
constexpr int KEY_Y = 89;
constexpr int KEY_Z = 90;
constexpr int KEY_LGUI = 91; // the Windows / Command keys
constexpr int KEY_RGUI = 92;
constexpr int KEY_MENU = 93;
constexpr int KEY_KP0 = 96; // keypad digits: KEY_KP0 + n
constexpr int KEY_KP1 = 97;
constexpr int KEY_KP2 = 98;
constexpr int KEY_KP3 = 99;
constexpr int KEY_KP4 = 100;
constexpr int KEY_KP5 = 101;
constexpr int KEY_KP6 = 102;
constexpr int KEY_KP7 = 103;
constexpr int KEY_KP8 = 104;
constexpr int KEY_KP9 = 105;
constexpr int KEY_KP_MULTIPLY = 106;
constexpr int KEY_KP_PLUS = 107;
constexpr int KEY_KP_ENTER = 108;
constexpr int KEY_KP_MINUS = 109;
constexpr int KEY_KP_PERIOD = 110;
constexpr int KEY_KP_DIVIDE = 111;
constexpr int KEY_F1 = 112; // F1-F24: KEY_F1 + n - 1
constexpr int KEY_F2 = 113;
constexpr int KEY_F3 = 114;
constexpr int KEY_F4 = 115;
constexpr int KEY_F5 = 116;
constexpr int KEY_F6 = 117;
constexpr int KEY_F7 = 118;
constexpr int KEY_F8 = 119;
constexpr int KEY_F9 = 120;
constexpr int KEY_F10 = 121;
constexpr int KEY_F11 = 122;
constexpr int KEY_F12 = 123;
constexpr int KEY_F13 = 124;
constexpr int KEY_F14 = 125;
constexpr int KEY_F15 = 126;
constexpr int KEY_F16 = 127;
constexpr int KEY_F17 = 128;
constexpr int KEY_F18 = 129;
constexpr int KEY_F19 = 130;
constexpr int KEY_F20 = 131;
constexpr int KEY_F21 = 132;
constexpr int KEY_F22 = 133;
constexpr int KEY_F23 = 134;
constexpr int KEY_F24 = 135;
constexpr int KEY_NUMLOCK = 144;
constexpr int KEY_SCROLLLOCK = 145;
constexpr int KEY_LSHIFT = 160;
constexpr int KEY_RSHIFT = 161;
constexpr int KEY_LCTRL = 162;
constexpr int KEY_RCTRL = 163;
constexpr int KEY_LALT = 164;
constexpr int KEY_RALT = 165; // AltGr on many layouts
constexpr int KEY_SEMICOLON = 186;
constexpr int KEY_EQUALS = 187;
constexpr int KEY_COMMA = 188;
constexpr int KEY_MINUS = 189;
constexpr int KEY_PERIOD = 190;
constexpr int KEY_SLASH = 191;
constexpr int KEY_GRAVE = 192; // the key left of 1 on a US keyboard
constexpr int KEY_LEFTBRACKET = 219;
constexpr int KEY_BACKSLASH = 220;
constexpr int KEY_RIGHTBRACKET = 221;
constexpr int KEY_APOSTROPHE = 222;
constexpr int KEY_NONUSBACKSLASH = 226; // the extra key beside left Shift on ISO keyboards
constexpr int KEY_OTHER = 256;          // KEY_OTHER + SDL scancode for every other key
constexpr int KEY_CODE_COUNT = KEY_OTHER + 512;

// ---- Gamepads -----------------------------------------------------------------------
// Buttons of the standard gamepad layout (SDL's game controller), numbered from 1.
constexpr int JOY_A = 1; // bottom face button
constexpr int JOY_B = 2; // right
constexpr int JOY_X = 3; // left
constexpr int JOY_Y = 4; // top
constexpr int JOY_BACK = 5;
constexpr int JOY_GUIDE = 6;
constexpr int JOY_START = 7;
constexpr int JOY_LEFTSTICK = 8; // stick pressed in
constexpr int JOY_RIGHTSTICK = 9;
constexpr int JOY_LEFTSHOULDER = 10;
constexpr int JOY_RIGHTSHOULDER = 11;
constexpr int JOY_DPAD_UP = 12;
constexpr int JOY_DPAD_DOWN = 13;
constexpr int JOY_DPAD_LEFT = 14;
constexpr int JOY_DPAD_RIGHT = 15;
// Axes for JoyAxis: sticks -1..1 (right and down positive), triggers 0..1.
constexpr int JOYAXIS_LEFTX = 0;
constexpr int JOYAXIS_LEFTY = 1;
constexpr int JOYAXIS_RIGHTX = 2;
constexpr int JOYAXIS_RIGHTY = 3;
constexpr int JOYAXIS_LEFTTRIGGER = 4;
constexpr int JOYAXIS_RIGHTTRIGGER = 5;

// ---- Keyboard -----------------------------------------------------------------------
int KeyHit(int key);    // presses of key since the last query for it (0 when none)
int KeyDown(int key);   // 1 while the key is held
int GetKey();           // next typed character (Unicode; 8, 9, 13, 27 for those keys), 0 none
void PollSystem();      // drains the window system's event queue
void PressKey(int key); // queues a synthetic press, as if typed
void FlushKeys();       // forgets keys, typed characters and mouse clicks

// ---- Mouse --------------------------------------------------------------------------
// The pointer's position in window pixels from the top left; 0 without a window.
int MouseX();
int MouseY();
int MouseZ();      // wheel position: notches up minus notches down
int MouseXSpeed(); // change of MouseX since the last MouseXSpeed (or MoveMouse)
int MouseYSpeed();
int MouseZSpeed();
int MouseDown(int button);    // 1 while held
int MouseHit(int button);     // clicks since the last query for that button
void MoveMouse(int x, int y); // puts the pointer there; the next speeds count from there
// Mouse-look: on hides the pointer and holds it in the window; the X and Y speeds
// then count its motion, which no window edge stops. Off gives it back.
void GrabPointer(bool on);

// ---- Gamepads -----------------------------------------------------------------------
// Ports count from 0 in the order pads were found; a missing pad reads 0 everywhere.
int JoyType(int port);             // 0 none, 1 a gamepad
float JoyAxis(int axis, int port); // JOYAXIS_...; 0 in the dead zone
float JoyX(int port);              // left stick
float JoyY(int port);
int JoyDown(int button, int port); // JOY_...; 1 while held
int JoyHit(int button, int port);  // presses since the last query

// ---- Quitting -----------------------------------------------------------------------
// 1 once the window's close button, SIGINT (Ctrl+C) or SIGTERM asked the program to
// end. The engine takes these signals over when the display opens or at the first
// call; while a request is pending, a second SIGINT or SIGTERM ends the program at
// once, so one that never asks can still be stopped.
int QuitRequested();
void RequestQuit();      // as if the window had been closed
void CatchQuitSignals(); // done by the display and audio; call it to take them sooner
