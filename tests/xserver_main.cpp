// Entry of the tests that need a real X server with a window manager: the stacking of windows
// and keys as the server delivers them, which the offscreen platform has not. Each run starts its
// own Xvfb on a display that Xvfb picks free, and openbox on it, runs every case on the xcb
// platform, and ends both. Listing the cases needs no server.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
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
std::string failure = "the server was not started";

// Starts `argv` (ending with nullptr) with its output written to `output` (thrown away for -1).
pid_t Start(std::vector<const char *> argv, int output = -1)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int into = output >= 0 ? output : ::open("/dev/null", O_RDWR);
        ::dup2(into, STDOUT_FILENO);
        ::dup2(into, STDERR_FILENO);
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

// How a child that has ended ended; empty while it runs.
std::string Ended(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) != child)
        return {};
    return WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                             : "was killed by signal " + std::to_string(WTERMSIG(status));
}

// What a child wrote to the unnamed file `fd`, with a line's end trimmed: its own words on why it
// stopped.
std::string Written(int fd)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
        at += got;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// What a shell command prints.
std::string Output(const char *command)
{
    std::string text;
    if (FILE *pipe = ::popen(command, "r")) {
        char buffer[512];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, got);
        ::pclose(pipe);
    }
    return text;
}

// A file without a name, for a child's output: it goes when the last descriptor is closed.
int UnnamedFile()
{
    char name[] = "/tmp/openbox-output-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0)
        ::unlink(name);
    return fd;
}

// Xvfb writes the display it chose to a pipe; openbox is ready once it has named itself the
// window manager and set up its list of clients on the root window. Returns what went wrong, or
// empty.
struct Server {
    pid_t xvfb = -1, windowManager = -1;
    int xvfbOutput = -1, windowManagerOutput = -1;

    // Whether each program still runs, and what the two said: for a test that waited in vain.
    std::string Report()
    {
        const auto state = [](const char *program, pid_t &child) {
            if (child <= 0)
                return std::string(program) + " is not running";
            const std::string ended = Ended(child);
            if (!ended.empty())
                child = -1;
            return std::string(program) + (ended.empty() ? " runs" : " " + ended);
        };
        return state("Xvfb", xvfb) + ", " + state("openbox", windowManager) + Said() + "; the server's windows: " +
               Output("xwininfo -root -children 2>&1 | head -12") + "; the manager's clients: " +
               Output("xprop -root _NET_CLIENT_LIST 2>&1");
    }

    // What the two programs said, for a failure's message.
    std::string Said() const
    {
        const auto words = [](const char *program, int fd) {
            const std::string said = Written(fd);
            return std::string("; ") + program + (said.empty() ? " said nothing" : " said: " + said);
        };
        return words("openbox", windowManagerOutput) + words("Xvfb", xvfbOutput);
    }

    std::string Start()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return "no pipe for Xvfb to name its display";
        const std::string fd = std::to_string(pipe[1]);
        xvfbOutput = UnnamedFile();
        // -noreset: an X server resets itself whenever its last client leaves, and drops whoever
        // connects meanwhile. Each xprop below that asks whether openbox is ready is the last
        // client while openbox is still on its way; openbox connecting during that reset found
        // no display and exited with status 1, now and then, on a busy machine.
        xvfb = ::Start({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        "-noreset", nullptr},
                       xvfbOutput);
        ::close(pipe[1]);
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.empty()) {
            std::string ended;
            for (int tries = 0; tries < 20 && ended.empty(); ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ended = Ended(xvfb);
            }
            if (!ended.empty())
                xvfb = -1;
            return "Xvfb named no display; it " + (ended.empty() ? "closed the pipe" : ended) + Said();
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        windowManagerOutput = UnnamedFile();
        windowManager = ::Start({"openbox", "--sm-disable", nullptr}, windowManagerOutput);
        // As long as a window may take to be mapped on a machine busy with other tests.
        for (int tries = 0; tries < 600; ++tries) {
            // openbox names itself the window manager (_NET_SUPPORTING_WM_CHECK) as soon as it
            // takes over the screen, but sets up its desktops and its list of clients only after
            // it has taken in the windows already there; a window mapped in between was left
            // unmanaged, never shown, now and then on a busy machine. Ready is when the list is there.
            const int xprop = std::system("xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST_STACKING _NET_WORKAREA "
                                          "2>/dev/null | grep -c '^_NET_[A-Z_]*(' | grep -q '^3$'");
            if (xprop == 0)
                return {};
            if (const std::string ended = Ended(windowManager); !ended.empty()) {
                windowManager = -1;
                const std::string server = Ended(xvfb);
                if (!server.empty())
                    xvfb = -1;
                return "openbox " + ended + " on display :" + number + " (Xvfb " +
                       (server.empty() ? "still runs" : server) + ")" + Said();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "openbox did not become the window manager of display :" + number + " within 30 s" + Said();
    }
    ~Server()
    {
        Stop(windowManager);
        Stop(xvfb);
        for (const int fd : {xvfbOutput, windowManagerOutput})
            if (fd >= 0)
                ::close(fd);
    }
};
} // namespace

std::string MissingPrograms(std::initializer_list<const char *> programs)
{
    std::string missing;
    for (const char *program : programs)
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing += (missing.empty() ? "" : ", ") + std::string(program);
    return missing;
}

std::string XServerFailure() { return failure; }

namespace {
Server *running = nullptr;
}

std::string XServerReport() { return running ? running->Report() : failure; }

int main(int argc, char **argv)
{
    EnsureExtendedPrecision(); // as both programs do at start-up
    ::testing::InitGoogleTest(&argc, argv);
    Server server;
    running = &server;
    if (!GTEST_FLAG_GET(list_tests) && MissingServerPrograms().empty())
        failure = server.Start();
    // Without a server the cases skip or fail on the offscreen platform.
    ::setenv("QT_QPA_PLATFORM", failure.empty() ? "xcb" : "offscreen", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
