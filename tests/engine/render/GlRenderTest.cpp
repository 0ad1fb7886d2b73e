// Draws small scenes offscreen and checks pixels: the GL backend end to end.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainData.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/FluidSplats.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TerrainRenderer.h"

using namespace eng;

namespace {

// Makes the window and its GL context once, on first use, and keeps them until the program ends. A
// failure is kept too: the pointer stays null, the reason is printed once, and every test of the
// fixture skips itself.
std::unique_ptr<Window>& SharedWindow() {
    static std::unique_ptr<Window> window = [] {
        std::string error;
        auto w = Window::Create(RunMode::Offscreen, 160, 120, "test", error);
        if (!w) std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
        return w;
    }();
    return window;
}

// Gives each test its own World and backend over the shared window. Tests build a scene, call
// Frame, and then read the picture from pixels, w and h, which hold the last frame read.
struct GlFixture : ::testing::Test {
    std::unique_ptr<World> world;
    RenderSystem* rs = nullptr;
    std::vector<Color32> pixels;
    int w = 0, h = 0;

    void SetUp() override {
        // The skip leaves SetUp before rs is set, which is why TearDown has to test it.
        if (!SharedWindow()) GTEST_SKIP() << "no GL context on this machine";
        world = std::make_unique<World>();
        rs = &world->GetSystem<RenderSystem>();
        std::string error;
        auto backend = CreateGlBackend(&Window::GetProcAddress, SharedWindow()->gles(), error);
        ASSERT_TRUE(backend) << error;
        rs->SetBackend(std::move(backend));
        Resize(160, 120);
        // Fog would tint colours with distance; without it unlit shapes can be compared with their
        // exact material colour.
        rs->settings.fogDensity = 0;
    }
    void TearDown() override {
        // The render system belongs to the world, so the backend has to be released through rs
        // before the world goes.
        if (rs) rs->SetBackend(nullptr);
        world.reset();
    }
    // The cameras take their aspect from Screen, while the render system has a surface size of its
    // own. Both must change together or shapes would be stretched.
    void Resize(int width, int height) {
        Screen::SetSize(width, height);
        rs->SetSurfaceSize(width, height);
    }
    // Clears to one plain colour, so a pixel that no shape covers has a known value. The tag makes
    // this the main camera.
    Camera* MakeCamera(Vector3 pos, Vector3 euler, Color background = Color::black()) {
        auto* go = world->CreateGameObject("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    GameObject* MakeShape(const char* name, PrimitiveType type, std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale = Vector3::one()) {
        auto* go = world->CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->primitive = type;
        auto* r = go->AddComponent<MeshRenderer>();
        // A null material leaves the renderer with what it has by default, for tests in which the
        // colour does not matter.
        if (mat) r->SetSharedMaterial(mat);
        return go;
    }
    // Unlit shapes keep their material colour whatever the lights do, which is what lets tests
    // name the expected pixel.
    static std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>("Unlit");
        m->shader = ShaderKind::Unlit;
        m->color = c;
        return m;
    }
    // The tick draws the frame, so changes to the scene and canvas must be made before this call.
    // Reading back also updates w and h, which therefore follow a resize only after the next
    // Frame.
    void Frame() {
        world->Tick(1.0f / 60.0f);
        ASSERT_TRUE(rs->backend()->ReadPixels(pixels, w, h));
    }
    // Pixels are stored row by row with row 0 at the bottom of the picture. Coordinates are not
    // checked against w and h.
    Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // Alpha is left out. The default tolerance of 8 per channel leaves room for rounding.
    static bool Near(Color32 a, Color32 b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    // The sum of the three channels, from 0 for black to 765 for white.
    int Brightness(int x, int y) const { return At(x, y).r + At(x, y).g + At(x, y).b; }
};

}  // namespace

TEST_F(GlFixture, AnUnlitBoxFillsTheMiddleOverTheBackground) {
    MakeCamera({0, 0, -5}, {}, Color(0, 0, 1, 1));
    MakeShape("Box", PrimitiveType::Box, Unlit(Color::red()), {0, 0, 0});
    Frame();
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    EXPECT_TRUE(Near(At(80, 60), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(At(2, 2), Color32(0, 0, 255)));
    EXPECT_GT(rs->stats().drawCalls, 0);
}

TEST_F(GlFixture, BoxesOfOneMaterialShareOneInstancedDraw) {
    MakeCamera({0, 0, -20}, {});
    auto mat = Unlit(Color::green());
    // All ten boxes hold the same material object, which together with the shared shape lets them
    // go into a single draw.
    for (int i = 0; i < 10; ++i) MakeShape("Box", PrimitiveType::Box, mat, {i - 5.0f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Frame();
    EXPECT_EQ(rs->stats().instances, 10);
    EXPECT_EQ(rs->stats().drawCalls, 1);
    // Out of view means not drawn.
    world->FindSystem<RenderSystem>()->cameras()[0]->transform()->SetPosition({0, 0, 50});
    Frame();
    EXPECT_EQ(rs->stats().instances, 0);
}

TEST_F(GlFixture, ShadowsDarkenOnlyWhatTheCasterCovers) {
    Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 4;
    auto* sun = world->CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({60, 0, 0});  // from the -z side, slanting down
    sun->AddComponent<Light>()->type = LightType::Directional;
    auto ground = std::make_shared<Material>("Ground");
    // The ground keeps the default shader, since an unlit surface would show no shadow.
    ground->color = Color(0.8f, 0.8f, 0.8f, 1);
    MakeShape("Ground", PrimitiveType::Plane, ground, {0, 0, 0});
    // A thin slab 2 m up at z = -2 throws its shadow about 1.15 m further along +z.
    MakeShape("Slab", PrimitiveType::Box, ground, {0, 2, -2.5f}, {8, 0.1f, 1.0f});
    rs->settings.shadowStrength = 1;
    Frame();
    // Image rows run along z (top of the picture is +z): z = 0 is row 60, 1 m is 15 rows.
    auto rowOf = [](float z) { return static_cast<int>(60 + z * 15); };
    // The slab's middle at z = -2.5 is thrown 2 / tan(60°) = 1.15 m along, to z = -1.35, which is
    // row 39. Seen from above, the slab itself covers only rows 15 to 30, so the pixel read is
    // ground. The sunlit one is row 90.
    int inShadow = Brightness(80, rowOf(-1.35f));
    int inSun = Brightness(80, rowOf(2.0f));
    EXPECT_LT(inShadow, inSun * 0.8) << inShadow << " vs " << inSun;
}

TEST_F(GlFixture, ShadowMapIsRedrawnOnlyWhenSomethingMoves) {
    MakeCamera({0, 10, 0}, {90, 0, 0});
    world->CreateGameObject("Sun")->AddComponent<Light>()->type = LightType::Directional;
    MakeShape("Ground", PrimitiveType::Plane, nullptr, {0, 0, 0});
    GameObject* slab = MakeShape("Slab", PrimitiveType::Box, nullptr, {0, 2, 0});
    Frame();
    // The first frame has no map to reuse. The second finds nothing moved and draws none, though
    // its casters are still counted.
    EXPECT_EQ(rs->stats().shadowMapsDrawn, 1);
    Frame();
    EXPECT_EQ(rs->stats().shadowMapsDrawn, 0);
    EXPECT_GT(rs->stats().shadowCasters, 0);
    slab->transform()->SetPosition({0.5f, 2, 0});
    Frame();
    EXPECT_EQ(rs->stats().shadowMapsDrawn, 1);
    // Keeps the picture shaded with the map just drawn. The next frame reuses that map and must
    // match it pixel for pixel, with no tolerance.
    std::vector<Color32> fresh = pixels;
    Frame();
    EXPECT_EQ(rs->stats().shadowMapsDrawn, 0);
    EXPECT_TRUE(pixels == fresh) << "a kept map shades as a fresh one";
}

TEST_F(GlFixture, TerrainEditsUploadOnlyTheChangedBlock) {
    MakeCamera({16, 40, 16}, {90, 0, 0});
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({32, 8, 32});
    auto* go = world->CreateGameObject("DeformableTerrain");
    go->AddComponent<TerrainRenderer>()->SetTerrainData(data);
    Frame();
    int first = rs->stats().terrainTexelsUploaded;
    // The first upload holds 33 * 33 = 1089 heights and 32 * 32 = 1024 weights, 2113 texels in
    // all.
    EXPECT_EQ(first, 33 * 33 + 32 * 32);  // heights and weights, once
    Frame();
    EXPECT_EQ(rs->stats().terrainTexelsUploaded, 0);
    data->SetHeights(4, 6, HeightBlock(8, 5, 0.5f));
    Frame();
    // Only the 40 heights written are sent again; no weights go with them.
    EXPECT_EQ(rs->stats().terrainTexelsUploaded, 8 * 5);
    // The raised block keeps the chunk at full detail: its cells and the skirt round it.
    EXPECT_EQ(rs->stats().triangles, 32 * 32 * 2 + 4 * 32 * 2);
}

TEST_F(GlFixture, TerrainAtMixedLevelsShowsNoCrack) {
    // Hills filling the whole view, from near (full detail) to far
    // (coarsest): any pixel of the magenta clear colour is a hole between chunks.
    Resize(320, 240);
    MakeCamera({128, 30, 10}, {45, 0, 0}, Color(1, 0, 1, 1));
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(257);
    data->SetSize({256, 24, 256});
    // The waves stay between 0.18 and 0.82 of the full height of 24 m, so the hills are not cut
    // flat at either end and the camera at 30 m is above them all.
    HeightBlock hills(257, 257, 0);
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x)
            hills.At(z, x) = 0.5f + 0.3f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.02f * std::sin(x * 0.4f + z * 0.3f);
    data->SetHeights(0, 0, hills);
    world->CreateGameObject("Hills")->AddComponent<TerrainRenderer>()->SetTerrainData(data);
    rs->settings.terrainLod.baseDistance = 16;  // every level within this small view
    Frame();
    const auto& levels = rs->stats().terrainChunksByLevel;
    // Full detail and at least one coarser level must both be in view. Otherwise no two levels
    // would meet and the search for holes would prove nothing.
    EXPECT_GT(levels[0], 0);
    EXPECT_GT(levels[1] + levels[2] + levels[3], 0) << "the view should hold several levels";
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Near(At(x, y), Color32(255, 0, 255), 40)) ++holes;
    EXPECT_EQ(holes, 0);
}

TEST_F(GlFixture, TerrainLayersBlendByWeight) {
    Camera* cam = MakeCamera({16, 40, 16}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 16;
    // A square picture with an orthographic size of 16 shows exactly the 32 m by 32 m terrain, at
    // 3.75 pixels to the metre.
    Resize(120, 120);
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({32, 8, 32});
    data->SetTerrainLayers({{"red", Color::red(), "", {1, 1}}, {"green", Color::green(), "", {1, 1}}});
    // Weights are addressed by row, column and layer. Columns 0 to 15 belong wholly to red and the
    // rest to green, so the border lies at x = 16.
    AlphaBlock weights(32, 32, 2, 0.0f);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) weights.At(r, c, c < 16 ? 0 : 1) = 1.0f;
    data->SetAlphamaps(0, 0, weights);
    world->CreateGameObject("Ground")->AddComponent<TerrainRenderer>()->SetTerrainData(data);
    rs->settings.ambientIntensity = 1;
    Frame();
    // Pixel columns 20 and 100 look at about x = 5.3 and x = 26.7, well to either side of the
    // border. Light changes the brightness, so the channels are compared with each other and not
    // with a fixed colour.
    Color32 left = At(20, 60), rightPx = At(100, 60);
    EXPECT_GT(left.r, left.g + 40);
    EXPECT_GT(rightPx.g, rightPx.r + 40);
}

TEST_F(GlFixture, TexturedTerrainLayerShowsNearAndFar) {
    Camera* cam = MakeCamera({16, 10, 16}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 16;
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(33);
    data->SetSize({32, 8, 32});
    // A missing texture loads as the magenta placeholder: enough to see it sampled.
    data->SetTerrainLayers({{"tiles", Color::white(), "no/such/tiles.png", {4, 4}}});
    world->CreateGameObject("Ground")->AddComponent<TerrainRenderer>()->SetTerrainData(data);
    rs->settings.ambientIntensity = 1;
    // The capture begins before the first frame, so that shader errors raised while drawing either
    // way are caught by the last check.
    LogCapture log;
    // Near, sampled per pixel; far, shaded per vertex with the texture's average colour.
    for (float height : {10.0f, 60.0f}) {
        cam->transform()->SetPosition({16, height, 16});
        Frame();
        // The placeholder is a checker: look at a patch, not a pixel.
        int r = 0, g = 0, b = 0;
        for (int y = 40; y < 80; ++y)
            for (int x = 60; x < 100; ++x) r += At(x, y).r, g += At(x, y).g, b += At(x, y).b;
        // The patch has 40 * 40 = 1600 pixels, so on average red must be more than twice green
        // plus 40. Blue is held to the same, which together means magenta.
        EXPECT_GT(r, g * 2 + 40 * 1600) << height << " m: " << r / 1600 << "," << g / 1600 << "," << b / 1600;
        EXPECT_GT(b, g * 2 + 40 * 1600) << height << " m: " << r / 1600 << "," << g / 1600 << "," << b / 1600;
    }
    EXPECT_FALSE(log.Contains("does not compile"));
}

TEST_F(GlFixture, OutlinesShowOnlyWhileAnEffectIsEnabled) {
    MakeCamera({0, 0, -5}, {});
    auto* box = MakeShape("Rock", PrimitiveType::Box, Unlit(Color::white()), {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    // Colour 2 picks the effect's lineColor2, which is set to green below.
    box->AddComponent<Outline>()->color = 2;
    auto* effect = world->CreateGameObject("Effect")->AddComponent<OutlineEffect>();
    effect->lineColor2 = Color::green();
    effect->lineThickness = 4;
    Frame();
    // Find the box's left edge on the middle row, then look just outside it.
    int edge = 0;
    while (edge < w && !Near(At(edge, 60), Color32(255, 255, 255))) ++edge;
    // If no white pixel was found, edge has run to the full width and the test stops here, before
    // reading beside an edge that does not exist.
    ASSERT_LT(edge, w / 2);
    // Two pixels outside the box is still within the line's thickness of 4.
    EXPECT_TRUE(Near(At(edge - 2, 60), Color32(0, 255, 0), 30)) << int(At(edge - 2, 60).r) << "," << int(At(edge - 2, 60).g);
    EXPECT_TRUE(Near(At(80, 60), Color32(255, 255, 255)));  // the inside stays as drawn
    effect->SetEnabled(false);
    Frame();
    // With the effect off the same pixel shows the black background, although the Outline
    // component is still enabled.
    EXPECT_TRUE(Near(At(edge - 2, 60), Color32(0, 0, 0)));
}

TEST_F(GlFixture, CanvasDrawsInScreenPixelsOverTheScene) {
    MakeCamera({0, 0, -5}, {});
    // The rectangle covers x from 10 to 40 and y from 20 to 30, so (25, 25) is inside it and (25,
    // 35) is just above.
    rs->canvas().DrawRect({10, 20, 30, 10}, Color::green());
    rs->canvas().DrawText("Hi", {60, 60}, 24, Color::white());
    Frame();
    EXPECT_TRUE(Near(At(25, 25), Color32(0, 255, 0)));
    EXPECT_TRUE(Near(At(25, 35), Color32(0, 0, 0)));
    int lit = 0;
    // Counts the bright pixels around the place where the text starts, so the test does not depend
    // on the exact shape of the letters.
    for (int y = 55; y < 85; ++y)
        for (int x = 58; x < 90; ++x) lit += At(x, y).r > 128;
    EXPECT_GT(lit, 20);  // the letters are there
    Frame();             // and gone the next frame, as nobody queued them again
    EXPECT_TRUE(Near(At(25, 25), Color32(0, 0, 0)));
}

TEST_F(GlFixture, AfterAResizeShapesKeepTheirProportions) {
    MakeCamera({0, 0, -5}, {});
    MakeShape("Box", PrimitiveType::Box, Unlit(Color::red()), {0, 0, 0});
    // Counts the red pixels along the middle row and the middle column. The box is centred in the
    // view, so these are its width and height on screen.
    auto measure = [&](int& width, int& height) {
        width = height = 0;
        for (int x = 0; x < w; ++x) width += At(x, h / 2).r > 128;
        for (int y = 0; y < h; ++y) height += At(w / 2, y).r > 128;
    };
    int bw, bh;
    Frame();
    measure(bw, bh);
    // The front of a cube seen straight on is square. Two pixels are allowed for how its edges
    // fall on the pixel grid.
    EXPECT_NEAR(bw, bh, 2);
    Resize(300, 100);
    Frame();
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 100);
    measure(bw, bh);
    EXPECT_NEAR(bw, bh, 2);
}

TEST_F(GlFixture, UnreadableMeshDrawsTheGreyPlaceholder) {
    MakeCamera({0, 0, -5}, {});
    auto* go = world->CreateGameObject("Broken");
    LogCapture log;
    // Nothing exists at this path, so the mesh cannot be read.
    go->AddComponent<MeshFilter>()->meshPath = "meshes/Missing.mesh.json";
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Unlit(Color::white()));
    Frame();
    EXPECT_TRUE(log.Contains("grey placeholder"));
    // The material is white and unlit, so the grey shows that the placeholder brings its own
    // colour.
    EXPECT_TRUE(Near(At(80, 60), Color32(128, 128, 128), 4));
}

TEST_F(GlFixture, ParticlesAreDrawnAsBillboards) {
    MakeCamera({0, 0, -5}, {});
    auto* go = world->CreateGameObject("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no speed and no emission of their own, the only particles are the three emitted below,
    // and they stay at the object in the middle of the view.
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->emissionRate = 0;
    ps->Emit(3);
    Frame();
    EXPECT_EQ(rs->stats().particles, 3);
    EXPECT_GT(Brightness(80, 60), 300);
}

TEST_F(GlFixture, ScreenshotIsThePictureAsAPng) {
    MakeCamera({0, 0, -5}, {}, Color(0, 0, 1, 1));
    // The test does not make the folder itself; writing the screenshot has to create it.
    auto path = (std::filesystem::temp_directory_path() / "excavator_shot" / "shot.png").string();
    std::string error;
    // Before the first frame there is no picture, so the call must fail and not write an empty
    // one.
    EXPECT_FALSE(rs->WriteScreenshot(path, error));  // nothing drawn yet
    Frame();
    ASSERT_TRUE(rs->WriteScreenshot(path, error)) << error;
    DecodedImage img;
    ASSERT_TRUE(ImageCodec::DecodeFile(path, img, error)) << error;
    EXPECT_EQ(img.width, 160);
    EXPECT_EQ(img.height, 120);
    EXPECT_TRUE(Near(img.pixels[0], Color32(0, 0, 255)));
    // Removes the folder as well as the picture, so the next run starts without it again.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// The scene is drawn at 80 by 60 and stretched to 160 by 120, while the canvas is drawn afterwards
// at full size. A line one pixel wide tells the two apart: drawn at half scale it would spread
// into its neighbours.
TEST_F(GlFixture, AtHalfScaleTheSceneIsStretchedUnderASharpUi) {
    rs->SetResolutionOverrides({false, 0.5f, std::nullopt});
    MakeCamera({0, 0, -5}, {});
    MakeShape("Box", PrimitiveType::Box, Unlit(Color::red()), {0, 0, 0});
    rs->canvas().DrawRect({81, 10, 1, 100}, Color::green());  // one full-size pixel wide
    Frame();
    EXPECT_EQ(w, 160);
    EXPECT_FLOAT_EQ(rs->stats().renderScale, 0.5f);
    EXPECT_TRUE(Near(At(80, 60), Color32(255, 0, 0)));  // the scene, stretched to the whole frame
    EXPECT_TRUE(Near(At(81, 40), Color32(0, 255, 0)));
    // The wide tolerance makes this check stricter, as even a partly green neighbour would fail
    // it.
    EXPECT_FALSE(Near(At(80, 40), Color32(0, 255, 0), 60));
    EXPECT_FALSE(Near(At(82, 40), Color32(0, 255, 0), 60));
    // The process number in the name keeps test programs running at the same time from writing the
    // same file.
    auto path = (std::filesystem::temp_directory_path() / ("excavator_half_" + std::to_string(::getpid()) + ".png")).string();
    std::string error;
    ASSERT_TRUE(rs->WriteScreenshot(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The note is read from the raw bytes of the file. The scale is written with two decimals.
    EXPECT_EQ(ImageCodec::PngText(bytes, "RenderScale"), "0.50");
    std::filesystem::remove(path);
}

TEST_F(GlFixture, AShaderThatDoesNotCompileIsReportedNotFatal) {
    LogCapture log;
    GlProgram p;
    // The vertex text lacks a semicolon, while the fragment text is well formed, so the message
    // must blame the vertex stage.
    EXPECT_FALSE(p.Build("Broken", "void main() { gl_Position = vec4(1.0) }", "out vec4 c; void main() { c = vec4(1.0); }", SharedWindow()->gles()));
    EXPECT_FALSE(p.valid());
    EXPECT_TRUE(log.Contains("Shader Broken: the vertex stage does not compile"));
}

// A cloud of splats reads as one lit body: grey where it is, smooth across its
// spheres, hidden behind what stands in front of it and hiding what is behind.
TEST_F(GlFixture, FluidSplatsDrawOneSmoothSurfaceInDepthWithTheScene) {
    MakeCamera({0, 0, -3}, {});
    auto* sun = world->CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({30, 20, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    // The red box is nearer to the camera than the cloud and overlaps its left end. The blue wall
    // is behind the cloud and wider, so it shows past the right end.
    MakeShape("InFront", PrimitiveType::Box, Unlit(Color::red()), {-0.6f, 0, -1}, {0.4f, 2, 0.1f});
    MakeShape("Behind", PrimitiveType::Box, Unlit(Color::blue()), {0.3f, 0, 1}, {3, 3, 0.1f});
    auto* cloud = world->CreateGameObject("Fluid")->AddComponent<FluidSplats>();
    // Spheres of radius 0.09 at a spacing of 0.1 overlap their neighbours, which lets them close
    // into one surface.
    cloud->radius = 0.09f;
    cloud->color = Color(0.6f, 0.6f, 0.6f, 1);
    // Fills 13 by 9 by 4 points, 468 in all, from -0.6 to 0.6 across, -0.4 to 0.4 up and 0 to 0.3
    // deep.
    for (int z = 0; z < 4; ++z)
        for (int y = -4; y <= 4; ++y)
            for (int x = -6; x <= 6; ++x) cloud->points.push_back({x * 0.1f, y * 0.1f, z * 0.1f});
    Frame();
    // Middle of the cloud: grey (neither the blue wall behind nor black).
    Color32 mid = At(80, 60);
    // A grey pixel has nearly equal red and blue. The wall alone would give no red and full blue,
    // and an empty view no red either.
    EXPECT_GT(mid.r, 40);
    EXPECT_LT(std::abs(mid.r - mid.b), 30) << "the wall behind shows through";
    // The red box in front hides the cloud's left end.
    EXPECT_TRUE(Near(At(44, 60), Color32(255, 0, 0)));
    // Beyond the cloud the wall behind it shows.
    EXPECT_TRUE(Near(At(115, 60), Color32(0, 0, 255)));
    // One surface, not a heap of balls: across the cloud's face the shade changes gently.
    int worst = 0;
    // Takes the largest step in brightness between neighbouring pixels. The columns stop short of
    // the cloud's ends, where the change to the box or the wall would count as a jump.
    for (int x = 64; x < 98; ++x) worst = std::max(worst, std::abs(Brightness(x + 1, 60) - Brightness(x, 60)));
    EXPECT_LT(worst, 60) << "the splats show as separate spheres (unsmoothed they jump by about 180)";
}
