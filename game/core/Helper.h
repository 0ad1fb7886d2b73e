#pragma once
#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

/// Default text of a value in log lines. Overload ToText for your own types.
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? v : "Null"; }
inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(char v) { return std::string(1, v); }
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
std::string ToText(T v) {
    return std::to_string(v);
}
template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
std::string ToText(T v) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}
inline std::string ToText(double v) {
    char buf[64];
    auto r = eng::FloatToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
inline std::string ToText(float v) {
    char buf[64];
    auto r = eng::FloatToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string ToText(eng::Vector2 v);
std::string ToText(eng::Vector3 v);
std::string ToText(eng::Quaternion v);
std::string ToText(eng::Color v);
std::string ToText(const eng::Object* o);
inline std::string ToText(std::nullptr_t) { return "Null"; }

/// Static services of the game: the delayed call behind every fixed delay,
/// the debug pause, and logging that joins its values in a fixed way.
class Helper {
public:
    /// A sequence that waits `delay` seconds of scaled time, calls `action`,
    /// then waits one more frame. Start it on one of your components: it stops
    /// with that component, and the action is never called synchronously.
    static eng::Sequence InvokeAction(std::function<void()> action, float delay);

    /// Requests the engine's debug pause.
    static void Pause();

    /// One line at information level: "-" for no values, else the values
    /// joined by ", ". A scene object given last is the line's context.
    template <class... Args>
    static void Log(const Args&... args) {
        Write(eng::LogLevel::Info, args...);
    }
    template <class... Args>
    static void LogWarning(const Args&... args) {
        Write(eng::LogLevel::Warning, args...);
    }
    template <class... Args>
    static void LogError(const Args&... args) {
        Write(eng::LogLevel::Error, args...);
    }

    /// The text a call with these values writes (without the context object).
    template <class... Args>
    static std::string Format(const Args&... args) {
        std::string out;
        ((out += (out.empty() ? "" : ", ") + ToText(args)), ...);
        return sizeof...(Args) == 0 ? "-" : out;
    }

private:
    template <class T>
    static constexpr bool IsContext = std::is_convertible_v<T, const eng::Object*> && !std::is_same_v<T, std::nullptr_t>;

    static void Write(eng::LogLevel level) { eng::Log::Write(level, "-"); }

    template <class... Args>
    static void Write(eng::LogLevel level, const Args&... args) {
        WriteSplit(level, std::forward_as_tuple(args...), std::make_index_sequence<sizeof...(Args) - 1>{});
    }

    template <class Tuple, size_t... I>
    static void WriteSplit(eng::LogLevel level, const Tuple& t, std::index_sequence<I...>) {
        constexpr size_t N = sizeof...(I) + 1;
        using Last = std::decay_t<std::tuple_element_t<N - 1, Tuple>>;
        if constexpr (IsContext<Last>) {
            static_assert(N - 1 <= 4, "Helper logs at most four values");
            eng::Log::Write(level, Format(std::get<I>(t)...), std::get<N - 1>(t));
        } else {
            static_assert(N <= 4, "Helper logs at most four values");
            eng::Log::Write(level, Format(std::get<I>(t)..., std::get<N - 1>(t)));
        }
    }
};
