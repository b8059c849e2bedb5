#pragma once
// How many processors this process may run on. std::thread::hardware_concurrency counts the
// machine's; a process confined to fewer (taskset, a job's affinity) would wait for a second
// thread that has no processor of its own.

// At least 1.
int UsableProcessors();
