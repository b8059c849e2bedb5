/*
 * Counts the processors in the process's affinity mask and falls back to the machine's count when
 * the system gives none.
 */
#include "platform/core/processors.h"

#include <algorithm>
#include <bit>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

int UsableProcessors()
{
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    // Windows reports a mask of 0 for a process spanning several processor groups.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<unsigned long long>(process));
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
