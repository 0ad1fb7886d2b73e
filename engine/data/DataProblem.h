#pragma once
#include <string>
#include <vector>

namespace eng {

/// One problem found in a data file, printed as
/// "file: object/path: Component.field: message" (parts that do not apply are left out).
struct DataProblem {
    std::string file;
    std::string objectPath;
    std::string component;
    std::string field;
    std::string message;

    std::string ToString() const;
};

/// Problems collected while reading or building one piece of content.
using DataProblems = std::vector<DataProblem>;

}  // namespace eng
