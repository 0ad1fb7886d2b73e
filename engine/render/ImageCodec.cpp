/*
 * Turns PNG bytes into bottom-up RGBA pixels and back, and reads or adds text notes without
 * decoding the picture. Decode checks sizes and chunks before stb allocates anything, and
 * DecodeFile wraps it with file reading. WritePng runs the other way: EncodePng, then AddPngText
 * if a note is wanted, then an atomic write. The text functions walk the PNG chunk layout
 * themselves: 4 bytes of length, 4 of type, the data, then 4 of checksum, hence the 12 that recurs
 * in their arithmetic.
 */
#include "engine/render/ImageCodec.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Limits.h"
#include "engine/core/PngChunks.h"
#include "engine/storage/AtomicWriter.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Our pictures are PNGs; the other decoders are code that files could reach
// for nothing (fuzzing found a JPEG table that reads past its array).
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

bool ImageCodec::Decode(std::string_view bytes, DecodedImage& out, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    // stb takes the length as an int, and 0x7fffffff is the largest value the casts below can
    // carry.
    if (bytes.size() > 0x7fffffff) {
        error = "the file is too large";
        return false;
    }
    std::string cleaned;
    // Data that is not a PNG skips these checks and goes on to stb, which is built with its PNG
    // decoder alone and so reports the failure.
    if (IsPng(bytes)) {
        if (std::string why; !PngChunksFit(bytes, why)) {
            error = "not a readable image (" + why + ")";
            return false;
        }
        // `bytes` becomes a view into `cleaned`, which therefore has to live outside this block
        // until decoding ends.
        cleaned = WithoutEmptyImageData(bytes);
        bytes = cleaned;
    }
    int w = 0, h = 0, channels = 0;
    // Decoding allocates what the header claims: refuse absurd sizes before that.
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        (w > limits::kMaxImageSide || h > limits::kMaxImageSide)) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                std::to_string(limits::kMaxImageSide) + " on a side";
        return false;
    }
    stbi_set_flip_vertically_on_load(1);  // our rows run bottom up
    // The final 4 asks for RGBA whatever the file holds, so `channels` (the file's own count)
    // plays no part in the copy below.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                                                &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = std::string("not a readable image (") + (why ? why : "unknown fault") + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // The cast comes before the multiplication so that the product is computed as size_t rather
    // than int.
    out.pixels.resize(static_cast<size_t>(w) * h);
    const unsigned char* p = data;
    for (auto& px : out.pixels) {
        px = {p[0], p[1], p[2], p[3]};
        p += 4;
    }
    // stb allocated this buffer, so stb's own function releases it.
    stbi_image_free(data);
    return true;
}

bool ImageCodec::DecodeFile(const std::string& path, DecodedImage& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    std::ostringstream buffer;
    // An empty file leaves `buffer` empty, and Decode then reports it as such.
    buffer << in.rdbuf();
    std::string why;
    if (!Decode(buffer.str(), out, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

namespace {
// stb may deliver its output in several pieces, so this appends to the string passed as `context`.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string ImageCodec::EncodePng(int width, int height, const Color32* pixels) {
    std::string bytes;
    // An empty string is the failure result; WritePng relies on it to refuse the image.
    if (width <= 0 || height <= 0 || !pixels) return bytes;
    // Files store the top row first.
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes: 4 per pixel, with no padding between rows.
    stbi_write_png_to_func(&AppendBytes, &bytes, width, height, 4, pixels, width * 4);
    return bytes;
}

namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. `0u - (c & 1u)` is all
// ones when the low bit is set and zero otherwise, so the polynomial is mixed in only for set
// bits. Empty input gives 0, since the starting value and the final inversion cancel.
uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// PNG stores numbers with the highest byte first: 13 becomes 00 00 00 0d.
void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The caller must make sure that four bytes exist at `at`. The cast to unsigned char keeps bytes
// of 0x80 and above from being sign-extended over the higher ones.
uint32_t GetBigEndian(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

constexpr size_t kSignature = 8;
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

}  // namespace

std::string ImageCodec::AddPngText(std::string png, std::string_view key, std::string_view value) {
    // Needs the signature plus one chunk's 12 bytes of framing, so that the header length can be
    // read.
    if (png.size() < kSignature + 12 || std::string_view(png).substr(0, kSignature) != kPngSignature) return png;
    // The header chunk comes first; the note goes straight after it.
    size_t afterHeader = kSignature + 12 + GetBigEndian(png, kSignature);
    // With the usual 13-byte header the insertion point is 8 + 12 + 13 = 33. A length that points
    // past the end leaves the data unchanged.
    if (afterHeader > png.size()) return png;
    std::string body = "tEXt" + std::string(key) + '\0' + std::string(value);
    std::string chunk;
    // The stored length counts the data but not the 4-byte type, while the checksum covers both.
    // For "RenderScale" = "0.75" the data is 11 + 1 + 4 = 16 bytes, `body` is 20 and the whole
    // chunk is 28.
    PutBigEndian(chunk, static_cast<uint32_t>(body.size() - 4));
    chunk += body;
    PutBigEndian(chunk, Crc32(body));
    png.insert(afterHeader, chunk);
    return png;
}

std::string ImageCodec::PngText(std::string_view png, std::string_view key) {
    if (png.size() < kSignature || png.substr(0, kSignature) != kPngSignature) return {};
    size_t at = kSignature;
    while (at + 12 <= png.size()) {
        uint32_t length = GetBigEndian(png, at);
        // A chunk that claims more data than is left ends the search, which keeps the substr calls
        // and the next step inside the file. Checksums are not compared here.
        if (at + 12 + length > png.size()) break;
        std::string_view type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
        size_t zero = data.find('\0');
        // The first zero byte separates key from value; a text chunk without one is passed over.
        if (type == "tEXt" && zero != std::string_view::npos && data.substr(0, zero) == key) return std::string(data.substr(zero + 1));
        at += 12 + length;
    }
    return {};
}

bool ImageCodec::WritePng(const std::string& path, int width, int height, const Color32* pixels, std::string& error,
                          std::string_view textKey, std::string_view textValue) {
    std::string bytes = EncodePng(width, height, pixels);
    // The note goes in before the write, so picture and note reach the file together.
    if (!textKey.empty() && !bytes.empty()) bytes = AddPngText(std::move(bytes), textKey, textValue);
    if (bytes.empty()) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    std::string why;
    if (!AtomicWriter::Write(path, bytes, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace eng
