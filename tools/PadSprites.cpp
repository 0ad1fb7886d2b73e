// Writes the pictures of the on-screen joystick pads: a round pad with a ring
// and four arrows, a vertical track with up and down arrows, and the knob.
// Shapes are drawn from distance functions with a one-pixel soft edge so they
// stay smooth when the canvas scales them.
//
//   pad_sprites [output folder]   (default: content/textures/ui)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AtomicPng.h"

namespace {

struct Rgba {
    float r, g, b, a;  // 0..1, straight alpha
};

const Rgba kShade{0.08f, 0.10f, 0.14f, 0.62f};
const Rgba kYellow{0.95f, 0.71f, 0.09f, 0.95f};
const Rgba kArrow{1.0f, 1.0f, 1.0f, 0.8f};
const Rgba kOutline{0.16f, 0.12f, 0.04f, 1.0f};

struct Picture {
    int width, height;
    std::vector<Rgba> pixels;  // row 0 at the bottom

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, Rgba{0, 0, 0, 0}) {}

    /// Paints `colour` over every pixel whose distance to a shape (negative
    /// inside) is below zero, with a soft edge one pixel wide.
    void Fill(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& colour) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float cover = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
                if (cover <= 0) continue;
                Rgba c = colour(px, py);
                Over(pixels[static_cast<size_t>(y) * width + x], c, c.a * cover);
            }
    }
    void Fill(const std::function<float(float, float)>& distance, Rgba colour) {
        Fill(distance, [colour](float, float) { return colour; });
    }

    static void Over(Rgba& dst, const Rgba& src, float a) {
        float out = a + dst.a * (1 - a);
        if (out <= 0) return;
        dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / out;
        dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / out;
        dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / out;
        dst.a = out;
    }
};

// ---------------------------------------------------------------- shapes (distance, negative inside)

auto Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
auto Ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        float d = std::hypot(x - cx, y - cy);
        return std::max(inner - d, d - outer);
    };
}
/// A vertical capsule: the segment from (cx, y0) to (cx, y1) widened by r.
auto Capsule(float cx, float y0, float y1, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - std::clamp(y, y0, y1)) - r; };
}
auto CapsuleRing(float cx, float y0, float y1, float inner, float outer) {
    return [=](float x, float y) {
        float d = std::hypot(x - cx, y - std::clamp(y, y0, y1));
        return std::max(inner - d, d - outer);
    };
}
/// A triangle pointing from its base centre (bx, by) along (dx, dy), `length` long and `width` wide.
auto Arrow(float bx, float by, float dx, float dy, float length, float width) {
    return [=](float x, float y) {
        float u = (x - bx) * dx + (y - by) * dy;     // along the arrow
        float v = -(x - bx) * dy + (y - by) * dx;    // across it
        float half = 0.5f * width * (1 - u / length);  // half width at u
        float slant = std::sqrt(1 + 0.25f * width * width / (length * length));
        return std::max({-u, u - length, (std::fabs(v) - half) / slant});
    };
}

// ---------------------------------------------------------------- pictures

Picture RoundPad() {
    const float s = 256, c = s / 2;
    Picture p(256, 256);
    p.Fill(Circle(c, c, 126), kShade);
    p.Fill(Ring(c, c, 112, 123), kYellow);
    const float dirs[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (auto& d : dirs) p.Fill(Arrow(c + d[0] * 82, c + d[1] * 82, d[0], d[1], 20, 30), kArrow);
    return p;
}

Picture VerticalTrack() {
    Picture p(128, 256);
    const float c = 64, bottom = 62, top = 194;
    p.Fill(Capsule(c, bottom, top, 62), kShade);
    p.Fill(CapsuleRing(c, bottom, top, 49, 59), kYellow);
    p.Fill(Arrow(c, top + 10, 0, 1, 20, 30), kArrow);
    p.Fill(Arrow(c, bottom - 10, 0, -1, 20, 30), kArrow);
    return p;
}

Picture Knob() {
    Picture p(128, 128);
    const float c = 64;
    p.Fill(Circle(c, c, 62), kOutline);
    // Lit from the top left: lighter towards it, darker away.
    p.Fill(Circle(c, c, 57), [c](float x, float y) {
        float t = std::clamp(((x - c) * -0.6f + (y - c) * 0.8f) / 57.0f, -1.0f, 1.0f);
        float k = 1.0f + 0.18f * t;
        return Rgba{std::min(1.0f, kYellow.r * k), std::min(1.0f, kYellow.g * k), std::min(1.0f, kYellow.b * k), 1.0f};
    });
    p.Fill(Ring(c, c, 30, 35), Rgba{kOutline.r, kOutline.g, kOutline.b, 0.35f});
    return p;
}

bool WritePng(const std::filesystem::path& path, const Picture& pic, std::string& error) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pic.pixels.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Rgba& c : pic.pixels) {
        bytes.push_back(byte(c.r));
        bytes.push_back(byte(c.g));
        bytes.push_back(byte(c.b));
        bytes.push_back(byte(c.a));
    }
    return WriteRgbaPng(path, pic.width, pic.height, bytes.data(), error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder]\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argc == 2 ? argv[1] : "content/textures/ui";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "pad_sprites: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    struct Entry {
        const char* file;
        Picture picture;
    };
    const Entry entries[] = {{"JoystickPad.png", RoundPad()}, {"JoystickTrack.png", VerticalTrack()}, {"JoystickKnob.png", Knob()}};
    int failures = 0;
    for (const Entry& e : entries) {
        std::string error;
        std::string path = (out / e.file).string();
        if (!WritePng(path, e.picture, error)) {
            std::fprintf(stderr, "pad_sprites: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        std::printf("wrote %s (%dx%d)\n", path.c_str(), e.picture.width, e.picture.height);
    }
    return failures == 0 ? 0 : 1;
}
