#pragma once
#include <malloc.h>

namespace sys {

// The heap as the programs run it (their benches set it the same way).
inline void useProgramHeapSettings()
{
    // Datasets hold their rows in memory and are re-opened often: keep freed heap pages for
    // the next open instead of returning them to the system after every close.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    // One heap for every thread: the early connection's thread and the painting threads would
    // each map and set up an arena of their own for the few blocks they take.
    mallopt(M_ARENA_MAX, 1);
    // Freed small blocks join their neighbours at once. Kept apart in the fast lists, the
    // millions an .xlsx export frees left the heap in pieces that the next export (a CSV right
    // after it took twice its time) and every later allocation of a larger block had to merge
    // first; with the per-thread cache in front, the small blocks' speed is the same.
    mallopt(M_MXFAST, 0);
}

} // namespace sys
