/*
 * Exercises pixel access, resizing, mip chains and image file round trips on small textures whose
 * right answers can be worked out by hand. A helper writes each pixel's position into its colour
 * and two readers turn it back into integers, so a resized or reloaded image shows where its
 * pixels came from. Refusals and failed loads are checked through the log text captured while the
 * call runs. The placeholder test swaps the shared content root and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureScale.h"

using namespace eng;

namespace {

/// Each pixel's red channel holds its x, green its y: resizes can be traced back.
std::shared_ptr<Texture2D> Coordinates(int w, int h) {
    // Stored as x / 255, a coordinate comes back from the 8-bit channel as exactly x, so w and h
    // must not exceed 256.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color(x / 255.0f, y / 255.0f, 0, 1));
    t->Apply(false);
    return t;
}

// Pixels lie row after row from y = 0: in a 5-wide image, (2, 1) is at index 1 * 5 + 2 = 7.
int R(const Texture2D& t, int x, int y) { return t.GetPixels32()[static_cast<size_t>(y * t.width() + x)].r; }
int G(const Texture2D& t, int x, int y) { return t.GetPixels32()[static_cast<size_t>(y * t.width() + x)].g; }

}  // namespace

TEST(Texture, PixelsRoundTripAndOutsideWritesAreIgnored) {
    Texture2D t(4, 3);
    t.SetPixel(3, 2, Color(1, 0.5f, 0, 1));
    t.SetPixel(4, 0, Color::white());   // outside: ignored
    t.SetPixel(-1, 0, Color::white());
    Color c = t.GetPixel(3, 2);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 0.5 * 255 = 127.5 has no exact 8-bit value, so the result may be off by up to one step.
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    EXPECT_EQ(t.GetPixels().size(), 12u);
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).a, 0.0f);
    // Reads outside wrap (repeat) or clamp.
    t.wrapMode = TextureWrapMode::Repeat;
    // On a 4x3 texture, (-1, -1) wraps to (3, 2), the one pixel painted above.
    EXPECT_FLOAT_EQ(t.GetPixel(-1, -1).r, 1.0f);
    t.wrapMode = TextureWrapMode::Clamp;
    // (10, 10) clamps to the last column and row, which is again (3, 2).
    EXPECT_FLOAT_EQ(t.GetPixel(10, 10).r, 1.0f);
}

TEST(Texture, SetPixelsRefusesAWrongCount) {
    LogCapture log;
    Texture2D t(2, 2);
    // A 2x2 texture needs 4 colours; 3 must be turned down with a false result and a log line.
    EXPECT_FALSE(t.SetPixels(std::vector<Color>(3)));
    EXPECT_TRUE(log.Contains("SetPixels refused"));
    EXPECT_TRUE(t.SetPixels(std::vector<Color>(4, Color::red())));
    EXPECT_FLOAT_EQ(t.GetPixel(1, 1).r, 1.0f);
}

TEST(Texture, BilinearSampleBlendsNeighbours) {
    Texture2D t(2, 1);
    t.wrapMode = TextureWrapMode::Clamp;
    t.SetPixel(0, 0, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 1, 1, 1));
    // Texel centres sit at half steps, so u maps to u * 2 - 0.5: 0.5 gives 0.5, halfway between
    // black and white, and 0.375 gives 0.25, a quarter of the way.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4f);
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-4f);  // a texel centre
    EXPECT_NEAR(t.GetPixelBilinear(0.375f, 0.5f).r, 0.25f, 1e-4f);
}

TEST(TextureScale, PointPicksTheSourcePixelByIntegerRatio) {
    // The crater brush: a 64 × 64 image becomes 32 × 32 with area 5.
    auto t = Coordinates(64, 64);
    TextureScale::Point(*t, 32, 32);
    ASSERT_EQ(t->width(), 32);
    ASSERT_EQ(t->height(), 32);
    for (int i : {0, 1, 17, 31}) {
        EXPECT_EQ(R(*t, i, 0), i * 2);
        EXPECT_EQ(G(*t, 0, i), i * 2);
    }
    // Growing repeats pixels: 3 → 7 maps x to floor(x * 3 / 7).
    auto g = Coordinates(3, 1);
    TextureScale::Point(*g, 7, 1);
    int expected[7] = {0, 0, 0, 1, 1, 2, 2};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(R(*g, x, 0), expected[x]) << x;
}

TEST(TextureScale, BilinearAveragesAndRefusesEmptySizes) {
    Texture2D t(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t.SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    // Two white and two black pixels shrink to one, whose value must be their mean, 0.5.
    TextureScale::Bilinear(t, 1, 1);
    EXPECT_NEAR(t.GetPixel(0, 0).r, 0.5f, 1.0f / 255);

    LogCapture log;
    TextureScale::Point(t, 0, 5);
    EXPECT_TRUE(log.Contains("cannot resize to 0x5"));
    // The refused resize must leave the texture as the bilinear call made it, 1 pixel wide.
    EXPECT_EQ(t.width(), 1);
}

TEST(Texture, MipChainHalvesWithABoxFilter) {
    Texture2D t(4, 2, true);
    EXPECT_EQ(t.mipmapCount(), 3);  // 4x2, 2x1, 1x1
    // The left half is white and the right half black, so each 2x2 block of level 0 is a single
    // colour. Level 1 therefore holds pure white and pure black, and level 2 averages those two to
    // 0.5.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, x < 2 ? Color::white() : Color::black());
    t.Apply(true);
    EXPECT_EQ(t.MipWidth(1), 2);
    EXPECT_EQ(t.MipHeight(1), 1);
    EXPECT_NEAR(t.GetPixel(0, 0, 1).r, 1.0f, 1e-3f);
    EXPECT_NEAR(t.GetPixel(1, 0, 1).r, 0.0f, 1e-3f);
    EXPECT_NEAR(t.GetPixel(0, 0, 2).r, 0.5f, 1.0f / 255);
    uint64_t v = t.version();
    t.Apply(false);
    // Apply raises the version even when no pixel changed since the last call and no mips are
    // rebuilt.
    EXPECT_GT(t.version(), v);
}

TEST(Texture, TrilinearResampleOfAFineCheckerIsGrey) {
    // Point sampling a shrunken checker keeps black or white; trilinear averages.
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t->SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    t->Apply(false);
    auto tri = t->Resampled(8, 8, FilterMode::Trilinear);
    auto point = t->Resampled(8, 8, FilterMode::Point);
    ASSERT_EQ(tri->width(), 8);
    // Each target pixel stands for an 8x8 block of the checker, half white and half black, hence a
    // value near 0.5.
    EXPECT_NEAR(tri->GetPixel(3, 3).r, 0.5f, 0.02f);
    float p = point->GetPixel(3, 3).r;
    EXPECT_TRUE(p < 0.01f || p > 0.99f);
    EXPECT_EQ(t->mipmapCount(), 1);  // the source is left alone
}

TEST(Texture, PngRoundTripKeepsRowsBottomUp) {
    auto dir = std::filesystem::temp_directory_path() / "excavator_texture_test";
    std::filesystem::create_directories(dir);
    auto t = Coordinates(5, 3);
    std::string error;
    std::string path = (dir / "coords.png").string();
    ASSERT_TRUE(t->EncodeToPNG(path, error)) << error;
    auto back = Texture2D::LoadFile(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    // A flipped image would swap rows 0 and 2, so green at y = 0 would read 2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(R(*back, x, y), x);
            EXPECT_EQ(G(*back, x, y), y);
        }
    std::filesystem::remove_all(dir);
}

TEST(Texture, UnreadableFilesGiveTheMagentaPlaceholder) {
    auto dir = std::filesystem::temp_directory_path() / "excavator_texture_bad";
    std::filesystem::create_directories(dir / "textures");
    {
        std::FILE* f = std::fopen((dir / "textures" / "broken.png").string().c_str(), "wb");
        // The text opens with the first four bytes of the PNG signature and then goes wrong, so
        // the file exists and looks like a PNG at first but cannot be decoded.
        std::fputs("\x89PNG not really", f);
        std::fclose(f);
    }
    // The content root is shared by the whole process, so it is kept here and restored after the
    // loop for the tests that follow.
    std::string oldRoot = Content::Root();
    Content::SetRoot(dir.string());
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {
        {"textures/missing.png", "textures/missing.png"},
        {"textures/broken.png", "not a readable image"},
        {"../outside.png", "../outside.png"},
    };
    // A missing file, a damaged file and a path that climbs out of the content root must all end
    // the same way: a usable texture, plus a log line naming the cause.
    for (const Case& c : cases) {
        LogCapture log;
        auto t = Texture2D::Load(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t->width(), 8) << c.name;
        Color px = t->GetPixel(0, 0);
        Color px2 = t->GetPixel(2, 0);
        // Columns 0 and 2 must fall in different cells of the pattern; which of them is magenta is
        // left open.
        EXPECT_TRUE((px == Color::magenta() && px2 == Color::black()) || (px == Color::black() && px2 == Color::magenta())) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_TRUE(log.Contains("magenta placeholder")) << c.name;
    }
    Content::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

TEST(ImageCodec, DecodeReportsGarbage) {
    DecodedImage img;
    std::string error;
    EXPECT_FALSE(ImageCodec::Decode("", img, error));
    EXPECT_FALSE(ImageCodec::Decode("definitely not an image", img, error));
    // The error text is read after the second call, so it is the message for the non-image text,
    // not for the empty input.
    EXPECT_NE(error.find("not a readable image"), std::string::npos);
}
