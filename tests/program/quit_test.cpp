// Asking a program to quit: a forked child opens a window and loops; the test sends
// it real signals, or a window manager's close request, and reads how it ended.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "vantor.h"

namespace {

constexpr int QUIT_STATUS = 7; // the child's exit status when QuitRequested said 1

struct Child {
    pid_t pid = -1;
    std::string title;
};

// A child that opens a window and flips until QuitRequested (when listening) or
// for ten seconds; returns once its window is open.
Child StartChild(bool listening) {
    static int count = 0;
    Child child;
    child.title = "vantor-quit-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    int ready[2];
    if (pipe(ready) != 0) return child;
    child.pid = fork();
    if (child.pid == 0) {
        close(ready[0]);
        AppTitle(child.title);
        if (!Graphics(160, 120, 0, 60, GRAPHICS_BACKBUFFER)) _exit(2);
        if (write(ready[1], "1", 1) != 1) _exit(2);
        for (int i = 0; i < 2000; ++i) {
            Flip(0);
            if (listening && QuitRequested()) _exit(QUIT_STATUS);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _exit(3);
    }
    close(ready[1]);
    char byte;
    if (read(ready[0], &byte, 1) != 1) child.pid = -1;
    close(ready[0]);
    return child;
}

// How the child ended: its exit status, or 100 + the signal that ended it.
int Ending(const Child& child) {
    int status = 0;
    if (waitpid(child.pid, &status, 0) != child.pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// What a window manager sends when the close button is pressed.
bool SendCloseRequest(const std::string& title) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    std::string command = "xdotool search --name '" + title + "'";
    FILE* found = popen(command.c_str(), "r");
    unsigned long window = 0;
    bool have = found && std::fscanf(found, "%lu", &window) == 1;
    if (found) pclose(found);
    if (have) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, window, False, NoEventMask, &event);
        XFlush(x);
    }
    XCloseDisplay(x);
    return have;
}

TEST(QuitTest, SignalsAndTheCloseButtonAskToQuit) {
    for (int signal : {SIGINT, SIGTERM}) {
        Child child = StartChild(true);
        ASSERT_GT(child.pid, 0);
        kill(child.pid, signal);
        EXPECT_EQ(Ending(child), QUIT_STATUS) << "signal " << signal;
    }
    Child child = StartChild(true);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(SendCloseRequest(child.title));
    EXPECT_EQ(Ending(child), QUIT_STATUS) << "close button";
}

TEST(QuitTest, ASecondSignalEndsAProgramThatDoesNotAsk) {
    for (int signal : {SIGINT, SIGTERM}) {
        Child child = StartChild(false);
        ASSERT_GT(child.pid, 0);
        kill(child.pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(child.pid, signal);
        EXPECT_EQ(Ending(child), 100 + signal);
    }
}

} // namespace
