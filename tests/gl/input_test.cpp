// Keyboard and mouse through the real window system: xdotool drives the X server's
// test extension and the window reads the events as a player's would.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "vantor.h"

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_TRUE(window && SDL_GetWindowWMInfo(window, &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11) << "these tests drive an X display";
        window_ = std::to_string(info.info.x11.window);
        // Keys go to the window under the pointer, or the focused one.
        Xdo("mousemove --window " + window_ + " 400 300 windowfocus --sync " + window_);
        Settle();
        FlushKeys();
        MouseXSpeed(), MouseYSpeed(), MouseZSpeed();
    }

    void Xdo(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()), 0)
            << arguments;
    }

    // Polls the window's events until done() holds or a second has passed.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            PollSystem();
            if (done()) return true;
            SDL_Delay(5);
        }
        return false;
    }

    // Lets events already sent arrive.
    static void Settle() {
        for (int i = 0; i < 40; ++i) {
            PollSystem();
            SDL_Delay(5);
        }
    }

    std::string window_;
};

TEST_F(InputTest, ButtonsAreLeftRightMiddleAndCountClicks) {
    struct Case {
        int xdo_button, button;
    };
    for (Case c : {Case{1, 1}, Case{3, 2}, Case{2, 3}}) {
        Xdo("mousedown " + std::to_string(c.xdo_button));
        EXPECT_TRUE(WaitFor([&] { return MouseDown(c.button) == 1; })) << c.button;
        Xdo("mouseup " + std::to_string(c.xdo_button) + " click --repeat 2 " +
            std::to_string(c.xdo_button));
        EXPECT_TRUE(WaitFor([&] { return MouseDown(c.button) == 0; })) << c.button;
        Settle();
        EXPECT_EQ(MouseHit(c.button), 3) << c.button;
        EXPECT_EQ(MouseHit(c.button), 0) << "a hit is counted once";
    }
}

TEST_F(InputTest, MotionAndWheelAreReadAsPositionsAndSpeeds) {
    Xdo("mousemove --window " + window_ + " 450 280");
    EXPECT_TRUE(WaitFor([] { return MouseX() == 450 && MouseY() == 280; }));
    EXPECT_EQ(MouseXSpeed(), 50);
    EXPECT_EQ(MouseYSpeed(), -20);
    EXPECT_EQ(MouseXSpeed(), 0) << "speed counts from the last query";

    const int z = MouseZ();
    Xdo("click --repeat 3 4 click 5"); // three notches up, one down
    EXPECT_TRUE(WaitFor([&] { return MouseZ() == z + 2; }));
    EXPECT_EQ(MouseZSpeed(), 2);
    EXPECT_EQ(MouseZSpeed(), 0);

    // A mouse-look loop puts the pointer back each frame; speeds count from there.
    MoveMouse(400, 300);
    EXPECT_TRUE(WaitFor([] { return MouseX() == 400 && MouseY() == 300; }));
    EXPECT_EQ(MouseXSpeed(), 0);
    Xdo("mousemove_relative -- -30 10");
    EXPECT_TRUE(WaitFor([] { return MouseX() == 370; }));
    EXPECT_EQ(MouseXSpeed(), -30);
    EXPECT_EQ(MouseYSpeed(), 10);
}

// Grabbed, the pointer is held in the window and the speeds count its motion, so
// turning on past the window's edge goes on; released, positions count again.
TEST_F(InputTest, AGrabbedPointerReportsMotionPastTheWindowEdge) {
    GrabPointer(true);
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    int moved_x = 0, moved_y = 0;
    for (int i = 0; i < 6; ++i) { // 600 pixels right: well past the window's edge
        Xdo("mousemove_relative -- 100 -5");
        WaitFor([&] {
            moved_x += MouseXSpeed();
            moved_y += MouseYSpeed();
            return moved_x >= 100 * (i + 1);
        });
    }
    Settle();
    moved_x += MouseXSpeed();
    moved_y += MouseYSpeed();
    EXPECT_EQ(moved_x, 600);
    EXPECT_EQ(moved_y, -30);
    EXPECT_EQ(MouseXSpeed(), 0) << "speed counts from the last query";

    GrabPointer(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(MouseXSpeed(), 0) << "no jump when the grab ends";
    MoveMouse(400, 300);
    EXPECT_TRUE(WaitFor([] { return MouseX() == 400 && MouseY() == 300; }));
    Xdo("mousemove_relative -- 20 0");
    EXPECT_TRUE(WaitFor([] { return MouseX() == 420; }));
    EXPECT_EQ(MouseXSpeed(), 20);
}

TEST_F(InputTest, ModifierKeysArriveOnTheirOwnCodes) {
    struct Case {
        const char* name;
        int key;
    };
    for (Case c : {Case{"Shift_L", KEY_LSHIFT}, Case{"Shift_R", KEY_RSHIFT},
                   Case{"Control_L", KEY_LCTRL}, Case{"Control_R", KEY_RCTRL},
                   Case{"Alt_L", KEY_LALT}, Case{"F5", KEY_F5}, Case{"comma", KEY_COMMA},
                   Case{"KP_Enter", KEY_KP_ENTER}, Case{"a", KEY_A}, Case{"Escape", KEY_ESCAPE}}) {
        Xdo(std::string("keydown ") + c.name);
        EXPECT_TRUE(WaitFor([&] { return KeyDown(c.key) == 1; })) << c.name;
        Xdo(std::string("keyup ") + c.name);
        EXPECT_TRUE(WaitFor([&] { return KeyDown(c.key) == 0; })) << c.name;
        EXPECT_EQ(KeyHit(c.key), 1) << c.name;
    }
    EXPECT_EQ(QuitRequested(), 0) << "Escape is only a key";
}

TEST_F(InputTest, GetKeyReturnsTypedCharactersInOrder) {
    Xdo("type --delay 20 'Hi !'");
    Xdo("key Return BackSpace");
    // Text the keyboard map cannot type here arrives as the input method would send it.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9\xE2\x82\xAC");
    std::vector<int> got;
    WaitFor([&] {
        while (int c = GetKey())
            got.push_back(c);
        if (got.size() == 6) SDL_PushEvent(&text);
        return got.size() >= 8;
    });
    EXPECT_EQ(got, (std::vector<int>{'H', 'i', ' ', '!', 13, 8, 0xE9, 0x20AC}));
    EXPECT_EQ(GetKey(), 0);
}

TEST(GamepadTest, WithoutAPadEveryReadingIsZero) {
    for (int port : {0, 1, -1, 99}) {
        EXPECT_EQ(JoyType(port), 0);
        EXPECT_EQ(JoyX(port), 0);
        EXPECT_EQ(JoyAxis(JOYAXIS_RIGHTTRIGGER, port), 0);
        EXPECT_EQ(JoyDown(JOY_A, port), 0);
        EXPECT_EQ(JoyHit(JOY_START, port), 0);
    }
}

// SDL's virtual joystick stands in for a plugged-in pad: its buttons and sticks,
// set by the test, reach the program through the game-controller layer.
TEST(GamepadTest, AVirtualPadIsReadThroughTheGamepadCalls) {
    EXPECT_EQ(JoyType(0), 0); // starts the gamepads
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    EXPECT_EQ(JoyType(0), 1);
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(id);
    ASSERT_TRUE(pad);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY, 1000); // in the dead zone
    EXPECT_EQ(JoyDown(JOY_A), 1);
    EXPECT_EQ(JoyHit(JOY_A), 1);
    EXPECT_EQ(JoyHit(JOY_A), 0);
    EXPECT_FLOAT_EQ(JoyX(), 1);
    EXPECT_EQ(JoyAxis(JOYAXIS_RIGHTY), 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(JoyDown(JOY_A), 0);

    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(JoyType(0), 0) << "unplugged";
}

} // namespace
