#include "search/worker.h"

#include "platform/core/precision.h"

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

bool Worker::TakePart(std::size_t &index)
{
    if (work == nullptr || taken == parts)
        return false;
    index = taken++;
    return true;
}

void Worker::Share(std::size_t count, const std::function<void(std::size_t)> &part)
{
    std::unique_lock lock(mutex);
    work = &part;
    parts = count;
    taken = 0;
    done = 0;
    lock.unlock();
    changed.notify_all();

    lock.lock();
    std::size_t index = 0;
    while (TakePart(index)) {
        lock.unlock();
        part(index);
        lock.lock();
        ++done;
    }
    changed.wait(lock, [this] { return done == parts; });
    work = nullptr;
}

void Worker::Loop()
{
    EnsureExtendedPrecision();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return quit || (work != nullptr && taken < parts); });
        if (quit)
            return;
        std::size_t index = 0;
        while (TakePart(index)) {
            const std::function<void(std::size_t)> &part = *work;
            lock.unlock();
            part(index);
            lock.lock();
            ++done;
        }
        changed.notify_all();
    }
}
