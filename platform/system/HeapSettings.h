#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace sys {

// The heap as the programs run it (their benches set it the same way).
inline void useProgramHeapSettings()
{
    // Datasets hold their rows in memory and are re-opened often: keep freed heap pages for
    // the next open instead of returning them to the system after every close.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // One heap for every thread: the early connection's thread and the painting threads would
    // each map and set up an arena of their own for the few blocks they take.
    mallopt(M_ARENA_MAX, 1);
    // Freed small blocks join their neighbours at once. Kept apart in the fast lists, the
    // millions an .xlsx export frees left the heap in pieces that the next export (a CSV right
    // after it took twice its time) and every later allocation of a larger block had to merge
    // first; with the per-thread cache in front, the small blocks' speed is the same.
    mallopt(M_MXFAST, 0);

    // Blocks up to 32 MB (the most glibc takes; the 64 MB asked for before was refused, so that
    // every block of 128 KB or more was mapped apart and given back at its free) come from the
    // heap, and their pages stay for the next open.
    constexpr std::size_t reserve = std::size_t(32) << 20;
    if (mallopt(M_MMAP_THRESHOLD, int(reserve)) != 1)
        return;
    // The heap's first 32 MB are reserved at once and marked for transparent huge pages: the
    // kernel then backs them 2 MB at a time where it can, instead of one 4 KB page at each first
    // touch. A start touches some 3 MB of fresh heap; where a page fault costs 20 microseconds
    // (a virtual machine's), that was 600 faults and a tenth of the start to the login window.
    // Untouched, the reservation costs nothing; where the kernel offers no huge pages
    // (transparent_hugepage "never") the advice is ignored.
    const std::size_t block = reserve - (std::size_t(1) << 20);
    void *grown = std::malloc(block);
    if (!grown)
        return;
    const struct mallinfo2 heap = mallinfo2();
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(grown);
    const std::uintptr_t start = (top - heap.arena + page - 1) & ~(page - 1);
    // Only a heap that grew in one piece up to the break (not one that glibc had to map elsewhere).
    const bool whole = heap.arena > 0 && top != std::uintptr_t(-1) && top > heap.arena && at >= start
        && at + block <= top;
    std::free(grown); // back to the top of the heap, and kept there: the trim threshold is above it
    if (whole)
        madvise(reinterpret_cast<void *>(start), top - start, MADV_HUGEPAGE);
}

} // namespace sys
