// A property every input must keep: when it does not hold, the run stops
// and names the line of the check, so a finding says what failed.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Check(bool Holds, const char* File = __builtin_FILE(), int Line = __builtin_LINE()) {
    if (Holds)
        return;
    std::fprintf(stderr, "Check failed: %s:%d\n", File, Line);
    std::abort();
}
