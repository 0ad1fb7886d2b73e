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
    /// Writes a PNG atomically (temporary file, then rename), with a text note
    /// (a "tEXt" chunk, e.g. "RenderScale" = "0.75") when `textKey` is not empty.
    static bool WritePng(const std::string& path, int width, int height, const Color32* pixels, std::string& error,
                         std::string_view textKey = {}, std::string_view textValue = {});
    /// `png` with a "tEXt" chunk `key` = `value` after its header; unchanged when it is not a PNG.
    static std::string AddPngText(std::string png, std::string_view key, std::string_view value);
    /// The value of the first "tEXt" chunk named `key`, or empty.
    static std::string PngText(std::string_view png, std::string_view key);
};

}  // namespace eng
