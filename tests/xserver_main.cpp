// Entry of the tests that need a real X server with a window manager: the stacking of windows
// and keys as the server delivers them, which the offscreen platform has not. Each run starts its
// own Xvfb on a display that Xvfb picks free, and openbox on it, runs every case on the xcb
// platform, and ends both. Listing the cases needs no server.
#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/precision.h"
#include "tests/xserver.h"

namespace {
bool running = false;

// Starts `argv` (ending with nullptr) with its output thrown away.
pid_t Start(std::vector<const char *> argv)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(nothing, STDERR_FILENO);
        ::execvp(argv[0], const_cast<char *const *>(argv.data()));
        ::_exit(127);
    }
    return child;
}

void Stop(pid_t child)
{
    if (child <= 0)
        return;
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
}

bool Succeeds(const std::string &command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Xvfb writes the display it chose to a pipe; openbox is ready once it has named itself the
// window manager on the root window.
struct Server {
    pid_t xvfb = -1, windowManager = -1;

    bool Start()
    {
        if (!Succeeds("command -v Xvfb") || !Succeeds("command -v openbox") || !Succeeds("command -v xprop"))
            return false;
        int pipe[2];
        if (::pipe(pipe) != 0)
            return false;
        const std::string fd = std::to_string(pipe[1]);
        xvfb = ::Start({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr});
        ::close(pipe[1]);
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.empty())
            return false;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        windowManager = ::Start({"openbox", "--sm-disable", nullptr});
        for (int tries = 0; tries < 100; ++tries) {
            if (Succeeds("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ~Server()
    {
        Stop(windowManager);
        Stop(xvfb);
    }
};
} // namespace

bool XServerRunning() { return running; }

int main(int argc, char **argv)
{
    EnsureExtendedPrecision(); // as both programs do at start-up
    ::testing::InitGoogleTest(&argc, argv);
    Server server;
    if (!GTEST_FLAG_GET(list_tests))
        running = server.Start();
    // Without a server the cases skip themselves on the offscreen platform.
    ::setenv("QT_QPA_PLATFORM", running ? "xcb" : "offscreen", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
