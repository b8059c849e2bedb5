#pragma once
// A second thread that runs one job at a time for the thread that owns it. Start hands it a job,
// Wait returns when the job is done; the job's effects are then visible to the owner. The thread
// computes with the full 64-bit mantissa of the x87 unit, like the thread that starts it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Worker {
public:
    Worker();
    ~Worker(); // waits for the job under way, then ends the thread

    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    // The job must not throw; the previous one must be done (Wait).
    void Start(std::function<void()> job);
    void Wait();

private:
    void Loop();

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> job; // set while a job waits or runs
    bool quit = false;
    std::thread thread; // started last, when everything it reads is in place
};
