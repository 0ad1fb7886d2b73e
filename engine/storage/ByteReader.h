#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace eng {

/// Reads little-endian values from a byte range; reading past the end sets
/// `failed` and yields zeros, so a cut-short file is noticed, never overrun.
class ByteReader {
public:
    explicit ByteReader(std::string_view data) : data_(data) {}

    bool failed = false;

    uint8_t U8() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    float F32() { return Get<float>(); }
    std::string String() {
        uint32_t n = U32();
        std::string_view s = Take(n);
        return std::string(s);
    }
    /// The next `n` bytes; empty (and failed) when fewer are left.
    std::string_view Take(size_t n) {
        if (failed || n > data_.size() - pos_) {
            failed = true;
            return {};
        }
        std::string_view s = data_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    /// Copies `n` bytes into `out`; false when fewer are left.
    bool Raw(void* out, size_t n) {
        std::string_view s = Take(n);
        if (failed) return false;
        if (n == 0) return true;  // `out` and the view may both be null then
        std::memcpy(out, s.data(), n);
        return true;
    }
    size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ == data_.size(); }

private:
    template <class T>
    T Get() {
        T v{};
        Raw(&v, sizeof v);
        return v;
    }
    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace eng
