#pragma once
// The fastest of several rounds of some work, in seconds: the machine may be shared, and the
// fastest round is the one least disturbed.
#include <algorithm>
#include <chrono>

template <class Work>
double BestSeconds(int rounds, Work &&work)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}
