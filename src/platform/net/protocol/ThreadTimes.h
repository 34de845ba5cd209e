#pragma once

#include <cstdint>
#include <fstream>

namespace hh::net {

// The calling thread's time on a CPU and time spent ready but waiting for one, from the
// kernel's scheduler statistics (zeros where they are not available). The wait shows whether a
// slow pass was our work or other programs holding the cores.
struct ThreadTimes {
    uint64_t cpuNs = 0, waitNs = 0;

    static ThreadTimes current() {
        ThreadTimes t;
        std::ifstream in("/proc/thread-self/schedstat");
        in >> t.cpuNs >> t.waitNs;
        return in ? t : ThreadTimes{};
    }
    ThreadTimes operator-(const ThreadTimes& earlier) const {
        return {cpuNs - earlier.cpuNs, waitNs - earlier.waitNs};
    }
};

}  // namespace hh::net
