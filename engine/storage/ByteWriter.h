#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace eng {

/// Appends little-endian values to a byte string (save files).
class ByteWriter {
public:
    std::string bytes;

    void U8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Raw(&v, sizeof v); }
    void U32(uint32_t v) { Raw(&v, sizeof v); }
    void U64(uint64_t v) { Raw(&v, sizeof v); }
    void I32(int32_t v) { Raw(&v, sizeof v); }
    void F32(float v) { Raw(&v, sizeof v); }
    /// A string with a 32-bit length in front.
    void String(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        bytes.append(s.data(), s.size());
    }
    void Raw(const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); }
};

}  // namespace eng
