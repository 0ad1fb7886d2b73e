/*
 * Converts floating-point numbers to text and back through the C library. Writing looks for the
 * fewest digits that read back as the same value, lays them out in fixed and scientific form, and
 * keeps the shorter one. Reading first finds where the number ends by its own grammar, then hands
 * exactly that piece to the C parser. Both directions share ReadBack, so the writer tests its
 * digits with the same parser that the reader uses.
 */
#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The word must be given in lower case, since only the text is lowered. The length test comes
// first so that the loop stays inside the range.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(p[i]) != word[i]) return false;
    return true;
}

template <class T>
T ReadBack(const char* text) {
    // A float is parsed by strtof directly; going through double and narrowing could round twice
    // and give a neighbouring value.
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

/// Shortest decimal digits (no trailing zeros) and the decimal exponent of the first digit.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // 9 significant digits identify any float and 17 any double, so the last try needs no check.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buf[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        // The precision of %e counts digits after the point, hence the minus one. For 0.25 the
        // first try has one digit and reads back wrong; the second gives "2.5e-01", so digits
        // become "25" and the exponent -1.
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        if (ReadBack<T>(buf) == value || precision == kMaxDigits) break;
    }
    // buf is "d.ddde[+-]XX" (or "de[+-]XX").
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* p = buf; p < e; ++p)
        if (IsDigit(*p)) digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    // Text that does not fit is refused whole, with nothing written. On success no terminating
    // zero is added.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    // signbit also sees the sign of negative zero and of a NaN, which a comparison with zero would
    // miss.
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    std::string digits;
    int exp = 0;
    ShortestDigits(std::fabs(value), digits, exp);
    const int n = static_cast<int>(digits.size());

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    // The exponent has a sign and at least two digits, as in "1e+05".
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    sci += e;

    std::string fixed;
    if (exp >= 0) {
        // All digits lie before the point. For 100000 the digits are "1" and exp is 5, so the
        // fixed text has six characters and "1e+05" wins with five.
        if (n <= exp + 1) {
            // Every text of this length reads back the same; the closest is the whole number itself.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
            fixed = whole;
        } else {
            // The point goes after exp + 1 digits: "12345" with exp 3 becomes "1234.5".
            fixed = digits.substr(0, static_cast<size_t>(exp + 1)) + "." + digits.substr(static_cast<size_t>(exp + 1));
        }
    } else {
        // For digits "123" and exp -3, two zeros follow the point, giving "0.00123".
        fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
    // The strict comparison gives ties to fixed: 0.001 is written "0.001", not "1e-03".
    return Put(first, last, sign + (sci.size() < fixed.size() ? sci : fixed));
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* end = nullptr;
    // The longer word is tested first; otherwise "infinity" would match "inf" and end after three
    // characters.
    if (StartsWithNoCase(p, last, "infinity"))
        end = p + 8;
    else if (StartsWithNoCase(p, last, "inf"))
        end = p + 3;
    else if (StartsWithNoCase(p, last, "nan")) {
        end = p + 3;
        // An optional (chars) payload belongs to the number when it closes.
        if (end < last && *end == '(') {
            const char* q = end + 1;
            while (q < last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') end = q + 1;
        }
    } else {
        const char* q = p;
        int mantissaDigits = 0;
        while (q < last && IsDigit(*q)) ++q, ++mantissaDigits;
        if (q < last && *q == '.') {
            ++q;
            while (q < last && IsDigit(*q)) ++q, ++mantissaDigits;
        }
        // Digits on either side of the point will do, so ".5" and "5." pass, while "-" or "."
        // alone fails with value untouched.
        if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
        end = q;
        if (q < last && (*q == 'e' || *q == 'E')) {
            const char* x = q + 1;
            if (x < last && (*x == '+' || *x == '-')) ++x;
            // Marks where exponent digits must begin. For "1e+" none follow, so the number ends
            // after the "1".
            const char* xd = x;
            while (x < last && IsDigit(*x)) ++x;
            if (x > xd) end = x;  // a bare "e" is not part of the number
        }
    }
    // The C parser needs terminated text, and the copy also stops it from reading past the
    // accepted end: of "0x10" it gets just "0".
    std::string text(first, end);
    // The parser sets errno on a range error but does not clear it on success, so an old value
    // must not remain.
    errno = 0;
    T parsed = ReadBack<T>(text.c_str());
    if (errno == ERANGE) {
        // ERANGE may also be reported for tiny values that are still representable, so only
        // infinity, or zero from a non-zero mantissa, is an error. In "1e-400" the 1 stands before
        // the "e", so the zero result is an underflow.
        bool hasNonZeroDigit = text.find_first_of("123456789") < text.find_first_of("eE");
        if (std::isinf(parsed) || (parsed == 0 && hasNonZeroDigit)) return {end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) { return ToChars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return ToChars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) { return FromChars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) { return FromChars(first, last, value); }

}  // namespace eng
