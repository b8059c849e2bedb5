#pragma once
// A file size limit for the time of a scope, with its signal ignored, so that a write past it
// fails with EFBIG instead of ending the test; both are put back at the end of the scope.
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

class FileSizeLimitScope {
public:
    explicit FileSizeLimitScope(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        signalSet = ::sigaction(SIGXFSZ, &ignore, &signalBefore) == 0;
        limitRead = ::getrlimit(RLIMIT_FSIZE, &limitBefore) == 0;
        const rlimit small{bytes, limitBefore.rlim_max};
        limitSet = limitRead && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimitScope()
    {
        if (limitSet)
            ::setrlimit(RLIMIT_FSIZE, &limitBefore);
        if (signalSet)
            ::sigaction(SIGXFSZ, &signalBefore, nullptr);
    }
    FileSizeLimitScope(const FileSizeLimitScope &) = delete;
    FileSizeLimitScope &operator=(const FileSizeLimitScope &) = delete;
    // Whether the limit is in force and its signal ignored.
    bool Active() const { return signalSet && limitSet; }

private:
    struct sigaction signalBefore {};
    rlimit limitBefore {};
    bool signalSet = false, limitRead = false, limitSet = false;
};
#endif
