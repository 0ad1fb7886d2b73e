#pragma once
#include <stdexcept>
#include <string>

namespace eng {

/// An argument outside the values its type allows; names the parameter.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeException(const std::string& param, const std::string& message = "")
        : std::out_of_range(message.empty() ? "Specified argument was out of the range of valid values. (Parameter '" + param + "')"
                                            : message + " (Parameter '" + param + "')"),
          paramName(param) {}
    std::string paramName;
};

/// An index outside a collection, such as a random pick from an empty list.
class IndexOutOfRangeException : public std::out_of_range {
public:
    explicit IndexOutOfRangeException(const std::string& message) : std::out_of_range(message) {}
};

}  // namespace eng
