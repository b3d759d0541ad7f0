#pragma once

// Wall times of the benchmarks and the median that each of them reports.

#include <algorithm>
#include <chrono>
#include <vector>

namespace kestra::bench {

using TClock = std::chrono::steady_clock;

inline double MillisecondsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace kestra::bench
