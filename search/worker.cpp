#include "search/worker.h"

#include <utility>

#if __has_include("platform/core/precision.h")
#include "platform/core/precision.h"
#else
inline void EnsureExtendedPrecision() {} // until the platform core brings it
#endif

Worker::Worker() : thread([this] { Loop(); }) {}

Worker::~Worker()
{
    {
        const std::lock_guard lock(mutex);
        quit = true;
    }
    changed.notify_all();
    thread.join();
}

void Worker::Start(std::function<void()> next)
{
    {
        const std::lock_guard lock(mutex);
        job = std::move(next);
    }
    changed.notify_all();
}

void Worker::Wait()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !job; });
}

void Worker::Loop()
{
    EnsureExtendedPrecision();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return quit || job; });
        if (job) {
            const std::function<void()> running = job;
            lock.unlock();
            running();
            lock.lock();
            job = nullptr;
            changed.notify_all();
        } else {
            return;
        }
    }
}
