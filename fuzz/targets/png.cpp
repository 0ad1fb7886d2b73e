// Image decoding for textures, brushes and height maps.
#include "engine/render/ImageCodec.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Folder();
    eng::DecodedImage image;
    std::string error;
    // A successful decode must give exactly width times height pixels, 6 for a 3 by 2 image.
    // Casting each side first multiplies in size_t.
    if (eng::ImageCodec::Decode(fuzz::Bytes(data, size), image, error) &&
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        __builtin_trap();
    return 0;
}
