// UI hit testing and pointer routing. A HUD-sized canvas (panels holding
// buttons with labels, 3 levels deep) is hit-tested at many points; the
// figure is the cost of UISystem::Raycast, which lays widgets out as it
// walks, against a plain scan of the same widgets' rectangles computed
// beforehand (the least any hit test has to do). A second figure is a whole
// frame with the pointer moving over the canvas against the same frame with
// the canvas hidden.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "bench/support/BenchTiming.h"

namespace {

using bench::Median;

// The canvas gets 8 panels of one image and 12 buttons, each button an image and a text, so 8 × (1
// + 12 × 2) = 200 graphics are created.
constexpr int kPanels = 8;
constexpr int kButtonsPerPanel = 12;
constexpr int kQueries = 2000;
constexpr int kTrials = 11;

// Mean nanoseconds per call, loop overhead included. `f` receives the index 0 to reps - 1, so
// callers that index `points` with it must keep reps within kQueries.
template <class F>
double Nanos(int reps, F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) f(i);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
}

// With both anchors and the pivot on the same corner, `at` is a plain offset from the parent's
// corner and `size` is the full size, whatever the parent measures.
eng::RectTransform* Place(eng::GameObject* go, eng::Transform* parent, eng::Vector2 at, eng::Vector2 size) {
    go->transform()->SetParent(parent, false);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
}

// Timed code adds its results here and main reads the sum at the end, so the optimiser can't drop
// the work as unused.
int g_sink = 0;

}  // namespace

int main() {
    eng::Log::SetQuiet(true);
    eng::World world;
    world.GetSystem<eng::InputSystem>().SetScreenSize({1080, 1920});
    auto* root = eng::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<eng::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
        auto* panel = eng::GameObject::Create("Panel");
        // Two columns, four rows: p = 7 lands at (540, 1430) and ends at (1040, 1880), still
        // inside the 1080 × 1920 screen.
        Place(panel, root->transform(), {20.0f + (p % 2) * 520, 20.0f + (p / 2) * 470}, {500, 450});
        panel->AddComponent<eng::Image>();
        for (int b = 0; b < kButtonsPerPanel; ++b) {
            auto* button = eng::GameObject::Create("Button");
            // Three columns, four rows: b = 11 lands at (330, 340) and ends at (480, 440), inside
            // the 500 × 450 panel.
            Place(button, panel->transform(), {10.0f + (b % 3) * 160, 10.0f + (b / 3) * 110}, {150, 100});
            button->AddComponent<eng::Image>();
            button->AddComponent<eng::Button>()->OnClick.Add([] { ++g_sink; });
            auto* label = eng::GameObject::Create("Label");
            Place(label, button->transform(), {10, 10}, {130, 40});
            label->AddComponent<eng::Text>()->text = "Button";
        }
    }
    world.Tick(1.0f / 60);
    eng::UISystem& ui = *eng::UISystem::Find();

    std::vector<eng::Vector2> points;
    // Multiplying by primes and wrapping scatters the points but repeats them exactly on every
    // run: i = 1 gives (359, 1049), i = 2 gives (718, 178). The largest product, 1999 × 104729,
    // still fits an int.
    for (int i = 0; i < kQueries; ++i) points.push_back({float((i * 7919) % 1080), float((i * 104729) % 1920)});

    std::vector<eng::Graphic*> graphics = ui.GraphicsOf(canvas);
    std::vector<eng::Rect> rects;
    for (eng::Graphic* g : graphics) rects.push_back(g->rectTransform()->canvasRect());
    const int widgets = static_cast<int>(graphics.size());

    std::vector<double> scan, raycast, frameBare, frameUi;
    for (int t = 0; t < kTrials; ++t) {
        // Walks from the last graphic to the first and stops at the first hit, so a point outside
        // every rectangle costs the full walk.
        scan.push_back(Nanos(kQueries, [&](int i) {
            for (int k = widgets - 1; k >= 0; --k)
                if (rects[static_cast<size_t>(k)].Contains(points[static_cast<size_t>(i)])) {
                    g_sink += k;
                    break;
                }
        }));
        raycast.push_back(Nanos(kQueries, [&](int i) { g_sink += ui.Raycast(points[static_cast<size_t>(i)]) != nullptr; }));

        // Switching the canvas happens outside the timed loop. Both variants queue the same first
        // 300 points, so only the canvas differs between them.
        auto frames = [&](bool shown) {
            root->SetActive(shown);
            return Nanos(300, [&](int i) {
                world.GetSystem<eng::InputSystem>().Queue(eng::InputEvent::MouseMove(points[static_cast<size_t>(i)]));
                world.Tick(1.0f / 60);
            });
        };
        // The hidden run has to come first: the shown run then leaves the canvas active for the
        // next trial's Raycast.
        frameBare.push_back(frames(false));
        frameUi.push_back(frames(true));
    }
    double s = Median(scan), r = Median(raycast), fb = Median(frameBare), fu = Median(frameUi);
    std::printf("widgets on the canvas: %d\n", widgets);
    std::printf("hit test: Raycast %.0f ns, plain scan of precomputed rectangles %.0f ns, ratio %.1f\n", r, s, r / s);
    std::printf("frame with the pointer moving: canvas shown %.0f ns, hidden %.0f ns, ratio %.2f\n", fu, fb, fu / fb);
    return g_sink == 42 ? 1 : 0;
}
