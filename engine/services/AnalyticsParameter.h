#pragma once
#include <string>
#include <variant>
#include <vector>

namespace eng {

/// One named value sent with an analytics event.
struct AnalyticsParameter {
    std::string key;
    std::variant<long long, double, std::string> value;
};

/// The optional parameter set of an analytics event; empty means none.
using AnalyticsParams = std::vector<AnalyticsParameter>;

}  // namespace eng
