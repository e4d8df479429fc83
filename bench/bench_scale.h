// A bench's scale. The test command runs every bench once with TAVREL_BENCH_SMOKE=1, on a tiny
// scale and a single run, so that a bench that no longer builds or runs shows there; the numbers
// of such a run mean nothing.
#pragma once

#include <QtGlobal>

namespace bench {

inline bool smoke()
{
    return qEnvironmentVariableIntValue("TAVREL_BENCH_SMOKE") == 1;
}

// `full`, or `tiny` in a smoke run.
inline int scale(int full, int tiny)
{
    return smoke() ? tiny : full;
}

} // namespace bench
