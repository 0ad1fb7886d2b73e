#pragma once
#include <charconv>

namespace eng {

/// Floating-point text conversions with the exact behaviour of std::to_chars
/// and std::from_chars, for standard libraries that lack them (the browser
/// build's). Used on every build, so numbers in our files read and write the
/// same everywhere.

/// The shortest text that reads back as the same value, fixed or scientific,
/// whichever is shorter (fixed on a tie): "0.25", "1e-20", "1e+05", "inf", "-nan".
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);

/// Reads [-]digits[.digits][e[+-]digits], "inf", "infinity" or "nan" (any case)
/// from the start of [first, last): no blanks, no '+', no hexadecimal. On a
/// value beyond the type's range `value` is left alone and ec is
/// result_out_of_range; on no number at all ec is invalid_argument and ptr is first.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

}  // namespace eng
