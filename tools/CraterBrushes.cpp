// Writes the crater brush images the digging tools stamp into the terrain.
// A crater's depth profile is its alpha channel (1 = full depth); its colour
// is white so that a painter reading grey from it sees the same shape.
//
//   crater_brushes [output folder]   (default: content/textures/brushes)
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AtomicPng.h"

namespace {

struct Pixel {
    uint8_t r, g, b, a;
};

struct Brush {
    const char* file;
    int size;
    std::function<float(float)> depth;  // depth at distance r from the centre, r in [0, 1]
    bool greyscale;                    // grey in the colour channels too (painter brushes)
};

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A round bowl: deepest in the middle, easing to nothing at the rim.
float Bowl(float r) { return r >= 1 ? 0.0f : std::pow(std::cos(r * 1.5707963f), 2.0f); }
// A drill hole: a flat bottom over the inner half and steep walls.
float Shaft(float r) { return 1.0f - Smooth(0.45f, 0.9f, r); }
// A shallow scrape: wide, gentle and never deep.
float Scrape(float r) { return 0.6f * (1.0f - Smooth(0.2f, 1.0f, r)); }

std::vector<Pixel> Render(const Brush& b) {
    std::vector<Pixel> pixels(static_cast<size_t>(b.size) * b.size);
    float half = b.size / 2.0f;
    for (int y = 0; y < b.size; ++y)
        for (int x = 0; x < b.size; ++x) {
            float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            float d = std::clamp(b.depth(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            auto v = static_cast<uint8_t>(std::lround(d * 255.0f));
            pixels[static_cast<size_t>(y) * b.size + x] = b.greyscale ? Pixel{v, v, v, 255} : Pixel{255, 255, 255, v};
        }
    return pixels;
}

bool WritePng(const std::filesystem::path& path, int size, const std::vector<Pixel>& pixels, std::string& error) {
    return WriteRgbaPng(path, size, size, reinterpret_cast<const uint8_t*>(pixels.data()), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder]\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argc == 2 ? argv[1] : "content/textures/brushes";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "crater_brushes: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    const Brush brushes[] = {
        {"Crater.png", 64, Bowl, false},
        {"CraterShaft.png", 64, Shaft, false},
        {"CraterScrape.png", 64, Scrape, false},
        {"PaintBrush.png", 64, Bowl, true},
    };
    int failures = 0;
    for (const Brush& b : brushes) {
        std::string error;
        std::string path = (out / b.file).string();
        auto pixels = Render(b);
        if (!WritePng(path, b.size, pixels, error)) {
            std::fprintf(stderr, "crater_brushes: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("wrote %s (%dx%d)\n", path.c_str(), b.size, b.size);
    }
    return failures == 0 ? 0 : 1;
}
