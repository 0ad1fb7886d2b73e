// Writing a generated picture for the committed content. Include it in the one
// source file of a generator: it carries the PNG writer's implementation.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

/// Writes 8-bit RGBA pixels, bottom row first (our pictures keep row 0 at the
/// bottom; PNG files store the top row first), through a temporary file, so
/// the old file stays whole until the new one is in place.
inline bool WriteRgbaPng(const std::filesystem::path& path, int width, int height, const uint8_t* bottomRow, std::string& error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(temp.string().c_str(), width, height, 4, bottomRow, width * 4)) {
        error = "cannot write " + temp.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace it: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}
