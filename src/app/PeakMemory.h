// The "stats: peak memory" line that packitup --stats and ./bench's empty window print, and that
// ./bench reads back: the most resident memory the process has had, in MB of 10^6 bytes. The GL
// driver's share is counted too: a player's machine pays for it all the same.
#pragma once

#include <sys/resource.h>

#include <cstdio>

inline double peakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1.0;
    return double(usage.ru_maxrss) * 1024.0 / 1e6;  // Linux gives kilobytes of 1024 bytes
}

inline void printPeakMemory() { std::printf("stats: peak memory: %.1f MB\n", peakResidentMegabytes()); }
