/*
 * Checks the engine's float writer and reader against fixed tables, against std::to_chars where
 * the library offers it, and against each other. Ours and Standard turn a value into a string
 * through the two writers so that results compare as text, and BitsAs turns random integers into
 * floats of every magnitude. The random tests use fixed seeds, so a failure repeats on the next
 * run.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatChars.h"

using namespace eng;

namespace {

/// The value with these bits (std::bit_cast, which the browser build's library lacks).
template <class To, class From>
To BitsAs(From bits) {
    // With unequal sizes the copy would read past the source or leave part of it out.
    static_assert(sizeof(To) == sizeof(From));
    To out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// The writer adds no terminating zero, so the string is built from the range up to the returned
// pointer.
template <class T>
std::string Ours(T v) {
    char buf[64];
    auto r = FloatToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

#if defined(__GLIBCXX__)
template <class T>
std::string Standard(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
#endif

}  // namespace

TEST(FloatChars, WritesTheShortestTextInTheShorterForm) {
    // Fixed notation wins a tie: 0.001 and 1e-03 both take five characters, so the fixed form is
    // written. 0.0001 takes six against five for 1e-04, so the exponent form is used.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.25, "0.25"}, {100000.0, "1e+05"}, {123456.0, "123456"}, {0.0001, "1e-04"}, {0.001, "0.001"},
        {1e-20, "1e-20"}, {-2.5, "-2.5"},    {0.0, "0"},            {-0.0, "-0"},    {1e300, "1e+300"},
        {0.1, "0.1"},     {1.0 / 3, "0.3333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ours(c.value), c.text) << c.value;
    // The shortest text depends on the type: as a float this needs only "0.1", though the same
    // value widened to double would need many more digits.
    EXPECT_EQ(Ours(0.1f), "0.1");
    EXPECT_EQ(Ours(16777216.0f), "16777216");
    EXPECT_EQ(Ours(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(Ours(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(Ours(std::numeric_limits<double>::quiet_NaN()), "nan");
    // "0.125" needs five characters, so three must give an error rather than cut text.
    char small[3];
    EXPECT_EQ(FloatToChars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

#if defined(__GLIBCXX__)
// Where the standard library has them, ours must write exactly what it writes.
TEST(FloatChars, MatchesTheStandardLibraryOnRandomBitPatterns) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits also produce subnormals and infinities, which hand-picked values tend to
        // miss.
        double d = BitsAs<double>(rng());
        float f = BitsAs<float>(static_cast<uint32_t>(rng()));
        if (!std::isnan(d)) {
            ASSERT_EQ(Ours(d), Standard(d)) << std::hexfloat << d;
        }
        if (!std::isnan(f)) {
            ASSERT_EQ(Ours(f), Standard(f)) << std::hexfloat << f;
        }
        // Random bit patterns mostly have extreme exponents, so values of everyday size get their
        // own draw.
        float g = static_cast<float>(std::uniform_real_distribution<double>(-1000, 1000)(rng));
        ASSERT_EQ(Ours(g), Standard(g));
    }
}
#endif

TEST(FloatChars, ReadsWhatTheStandardReaderReads) {
    // The consumed count is where reading stops: "12abc" stops after 2, an invalid text stops at
    // 0, and an out-of-range number is still passed over in full.
    struct Case {
        const char* text;
        std::errc ec;
        int consumed;
        double value;
    } cases[] = {
        {"2.5", std::errc(), 3, 2.5},
        {"-0.125e2", std::errc(), 8, -12.5},
        {"1e", std::errc(), 1, 1.0},  // a bare exponent mark is left unread
        {"1e+", std::errc(), 1, 1.0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"12abc", std::errc(), 2, 12.0},
        {"INF", std::errc(), 3, INFINITY},
        {"-infinity", std::errc(), 9, -INFINITY},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string s = c.text;
        double v = 0;
        auto r = FloatFromChars(s.data(), s.data() + s.size(), v);
        EXPECT_EQ(r.ec, c.ec);
        EXPECT_EQ(r.ptr - s.data(), c.consumed);
        if (c.ec == std::errc()) {
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, 0) << "a failed read leaves the value alone";
        }
    }
    float f = 0;
    // Above the largest float, about 3.4028e38, though a double could hold it, so the limit must
    // be that of the target type.
    std::string big = "3.5e38";
    EXPECT_EQ(FloatFromChars(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
    // The bracketed part belongs to the NaN, so eight characters are read and the x is left.
    std::string nan = "nan(123)x";
    double d = 0;
    auto r = FloatFromChars(nan.data(), nan.data() + nan.size(), d);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(r.ptr - nan.data(), 8);
}

TEST(FloatChars, EveryWrittenValueReadsBackTheSame) {
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        float f = BitsAs<float>(static_cast<uint32_t>(rng()));
        // NaN never equals itself, so the comparison below could not hold for it.
        if (std::isnan(f) || std::isinf(f)) continue;
        std::string s = Ours(f);
        float back = 0;
        auto r = FloatFromChars(s.data(), s.data() + s.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << s;
        ASSERT_EQ(back, f) << s;
    }
}
