#pragma once
// A helper thread that shares work with the thread that owns it. The work comes in numbered
// parts; each part is done once, by whichever of the two threads is free first, so the owner
// never waits for a helper that the system has not let run yet: it then does the parts itself,
// and waits only for parts the helper has already begun. Between two shares the helper watches
// for the next one for a moment before it sleeps. The helper computes with the full 64-bit
// mantissa of the x87 unit, like the thread that owns it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

class Worker {
public:
    Worker();
    ~Worker();

    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // Runs part(0), ..., part(count - 1) on this thread and the helper; returns when all are done,
    // with their effects visible here. Parts must not throw.
    void Share(std::size_t count, const std::function<void(std::size_t)> &part);

private:
    void Loop();
    // Takes the next part under the lock; false when none is left.
    bool TakePart(std::size_t &index);

    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void(std::size_t)> *work = nullptr; // set while parts are shared
    std::size_t parts = 0;
    std::size_t taken = 0;
    std::size_t done = 0;
    bool quit = false;
    std::atomic<unsigned> posted{0}; // counts the rounds shared (and the quit), read without the lock
    std::thread thread; // started last, when everything it reads is in place
};
