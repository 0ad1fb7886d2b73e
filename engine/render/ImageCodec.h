#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color32.h"

namespace eng {

/// RGBA pixels, rows from the bottom up (row 0 is the bottom of the picture).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

/// PNG in and out (other formats are refused as unreadable). The stb code is
/// compiled with internal linkage here, so other folders may embed their own copy.
class ImageCodec {
public:
    /// Decodes an image file's bytes; false with `error` set when they are not an image.
    static bool Decode(std::string_view bytes, DecodedImage& out, std::string& error);
    /// Reads and decodes a file; `error` names the file and the fault.
    static bool DecodeFile(const std::string& path, DecodedImage& out, std::string& error);
    /// PNG bytes of `pixels` (rows bottom up, `width` × `height`).
    static std::string EncodePng(int width, int height, const Color32* pixels);
    /// Writes a PNG atomically (temporary file, then rename).
    static bool WritePng(const std::string& path, int width, int height, const Color32* pixels, std::string& error);
};

}  // namespace eng
