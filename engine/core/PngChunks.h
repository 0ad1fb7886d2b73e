#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// True when `bytes` start with the PNG signature.
inline bool IsPng(std::string_view bytes) { return bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }

/// Checks that every chunk of a PNG file lies inside the file. The decoder
/// reserves what a chunk's length claims before reading it, so a few bytes
/// claiming a gigabyte would otherwise allocate that much. False with `error`
/// set when a chunk claims more than the file holds; other damage is left to
/// the decoder to report.
inline bool PngChunksFit(std::string_view bytes, std::string& error) {
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        uint64_t length = (uint64_t(p[0]) << 24) | (uint64_t(p[1]) << 16) | (uint64_t(p[2]) << 8) | uint64_t(p[3]);
        std::string type(bytes.substr(at + 4, 4));
        if (length + 12 > bytes.size() - at) {
            error = "PNG chunk '" + type + "' claims " + std::to_string(length) + " bytes, more than the file holds";
            return false;
        }
        at += static_cast<size_t>(length) + 12;
        if (type == "IEND") break;
    }
    return true;
}

/// `bytes` without empty IDAT chunks, which are legal but make the decoder
/// copy zero bytes to a null buffer (found by fuzzing); the picture is the same.
inline std::string WithoutEmptyImageData(std::string_view bytes) {
    std::string out(bytes.substr(0, 8));
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        size_t length = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | size_t(p[3]);
        if (length + 12 > bytes.size() - at) break;  // PngChunksFit refuses these
        if (length != 0 || bytes.substr(at + 4, 4) != "IDAT") out.append(bytes.substr(at, length + 12));
        at += length + 12;
    }
    out.append(bytes.substr(at));
    return out;
}

}  // namespace eng
