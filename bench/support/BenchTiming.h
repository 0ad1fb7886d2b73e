#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

/// Median of the samples (the upper middle one for an even count).
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Milliseconds one call of `f` takes.
template <class F>
double Millis(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// Median over `trials` of the mean time of one call of `f`, in microseconds.
template <class F>
double MicrosPerCall(int trials, int calls, F&& f) {
    std::vector<double> samples;
    for (int t = 0; t < trials; ++t) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) f();
        auto t1 = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / calls);
    }
    return Median(samples);
}

}  // namespace bench
