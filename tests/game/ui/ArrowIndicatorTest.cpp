/*
 * Checks which of two edge arrows ArrowIndicator shows for a target. The arrows are children of
 * the main camera, and the indicator gets them through its designer fields while its object is
 * still inactive. Each test then sets a target and IsActive, places the marker and runs frames
 * before reading which arrows are on.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/ArrowIndicator.h"
#include "tests/game/flow/GameFixture.h"

using namespace eng;

namespace {

// A camera at the origin looking along +z, with the two arrows at the view's edges.
class Arrows : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        right = Child(cam, "RightArrow")->transform();
        right->SetLocalPosition({2, 0, 1});
        left = Child(cam, "LeftArrow")->transform();
        left->SetLocalPosition({-2, 0, 1});
        auto* go = GameObject::Create("ArrowIndicator");
        go->SetActive(false);  // fields first, as a scene load sets them
        indicator = go->AddComponent<ArrowIndicator>();
        test::DesignerField<Ref<Transform>>(indicator, "rightArrow") = right;
        test::DesignerField<Ref<Transform>>(indicator, "leftArrow") = left;
        go->SetActive(true);
        marker = GameObject::Create("Marker")->AddComponent<MeshRenderer>();
    }
    // Puts the marker 10 m away at `dot` = cos of the angle off the view axis, to the given side.
    void PlaceMarker(float dot, float side) {
        // The max keeps rounding from putting a negative number under the root. A dot of 0.6 gives
        // s = 0.8, so the marker stands at x = 8 or -8 and z = 6.
        float s = std::sqrt(std::max(0.0f, 1 - dot * dot));
        marker->transform()->SetPosition(Vector3{side * s, 0, dot} * 10.0f);
    }
    std::string Shown() const {
        // Reads each arrow's own flag, so a failed check names exactly what was on.
        bool r = right->gameObject()->activeSelf(), l = left->gameObject()->activeSelf();
        return r && l ? "both" : r ? "right" : l ? "left" : "none";
    }

    Transform* right = nullptr;
    Transform* left = nullptr;
    ArrowIndicator* indicator = nullptr;
    MeshRenderer* marker = nullptr;
};

TEST_F(Arrows, HiddenAtFirstAndWithoutATarget) {
    EXPECT_EQ(Shown(), "none");
    // Switched on by hand, so a frame that touched the arrows without a target would be noticed.
    right->gameObject()->SetActive(true);
    indicator->IsActive = true;
    Frames(1);
    EXPECT_EQ(Shown(), "right");  // no target: the arrows keep what they had
}

// `dot` is the cosine of the angle off the view axis; the sign of `side` picks right (+1) or left
// (-1).
struct AngleCase {
    const char* name;
    float dot, side;
    bool active;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class ArrowAngles : public Arrows, public testing::WithParamInterface<AngleCase> {};

TEST_P(ArrowAngles, ShowTheSideOfAnOutOfViewTarget) {
    indicator->SetIndicators(marker);
    indicator->IsActive = GetParam().active;
    PlaceMarker(GetParam().dot, GetParam().side);
    Frames(1);
    EXPECT_EQ(Shown(), GetParam().shown);
}

// The limit is a cosine of 0.9, about 25.8 degrees off the axis, and still counts as in view;
// 0.89, about 27.1 degrees, already brings up an arrow.
INSTANTIATE_TEST_SUITE_P(Cases, ArrowAngles,
                         testing::Values(AngleCase{"OnAxis", 1.0f, 1, true, "none"}, AngleCase{"AtTheLimit", 0.9f, 1, true, "none"},
                                         AngleCase{"JustOutRight", 0.89f, 1, true, "right"}, AngleCase{"JustOutLeft", 0.89f, -1, true, "left"},
                                         AngleCase{"BehindRight", -0.5f, 1, true, "right"}, AngleCase{"InactiveShowsNothing", 0.2f, 1, false, "none"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arrows, EqualDistancesShowTheLeftArrow) {
    indicator->SetIndicators(marker);
    indicator->IsActive = true;
    // Both arrows are the root of 2² + 10², about 10.2, away, and the cosine is about 0.1, so the
    // target is well out of view.
    marker->transform()->SetPosition({0, 10, 1});  // straight above: as far from either edge
    Frames(1);
    EXPECT_EQ(Shown(), "left");
}

TEST_F(Arrows, ReleaseHidesAndKeepsThemHiddenUntilActiveAgain) {
    indicator->SetIndicators(marker);
    indicator->IsActive = true;
    PlaceMarker(0.0f, 1);
    Frames(1);
    EXPECT_EQ(Shown(), "right");
    // Takes effect at once: the checks below run without a frame in between.
    indicator->RealeseIndicators();
    EXPECT_FALSE(indicator->IsActive);
    EXPECT_EQ(Shown(), "none");
    // A new target alone does not bring the arrows back; IsActive has to be set again as well.
    indicator->SetIndicators(marker);
    Frames(2);
    EXPECT_EQ(Shown(), "none");
    indicator->IsActive = true;
    Frames(1);
    EXPECT_EQ(Shown(), "right");
}

}  // namespace
