#pragma once
// The median of a benchmark's figures (the upper one of an even count); 0 when there are none.
#include <algorithm>
#include <vector>

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
