// Graphics3D where there is no window system: it says so and returns its failure
// status instead of drawing where nobody sees.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "vantor.h"

namespace {

TEST(NoDisplayTest, Graphics3DSaysSoAndReturnsItsStatus) {
    int error_pipe[2];
    ASSERT_EQ(pipe(error_pipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(error_pipe[1], 2);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
        _exit(Graphics3D(320, 200, 0, 2) == GRAPHICS3D_NO_DISPLAY && !GraphicsOpen() ? 0 : 1);
    }
    close(error_pipe[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = read(error_pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(got));
    close(error_pipe[0]);
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("No display to show the picture on"), std::string::npos) << said;
}

} // namespace
