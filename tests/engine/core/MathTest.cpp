/*
 * Checks the math helpers at edges and known values: scalar functions, curves, matrices, bounds
 * and the seeded random source. Each test stands alone and needs no world, though Random keeps
 * shared state that the last test seeds first.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Random.h"

using namespace eng;

TEST(Scalars, HelpersAtTheirEdges) {
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // An empty range gives 0 rather than a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // 9 + 3 would overshoot, so the result stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The short way from 350 to 10 crosses 360 and measures 20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle360(-30), 330);
}

TEST(Curves, EvaluateBetweenAndOutsideKeys) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
    // Outside its keys a curve holds the value of the nearest key; with no keys at all it gives 0.
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(Matrices, InverseAndProjection) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 2};
    Vector3 back = m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 100);
    // The near plane maps to depth -1 and the far plane to 1, with distance in front of the camera
    // counted along positive z.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1, 1e-3);
}

TEST(Bounds, EncapsulateAndContain) {
    // The arguments are centre and full size, so the box spans -1 to 1 and its corner counts as
    // inside.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_FLOAT_EQ(b.max().x, 3);
    // The box now spans -1 to 3 in x, which moves the centre to 1.
    EXPECT_FLOAT_EQ(b.center.x, 1);
}

TEST(RandomSource, SeededAndInRange) {
    Random::InitState(42);
    // Saved before the draw, so restoring it repeats the same number.
    auto s = Random::state();
    int a = Random::Range(0, 1000);
    Random::SetState(s);
    EXPECT_EQ(Random::Range(0, 1000), a);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        // The integer upper end is excluded, while value() above may reach 1.
        int r = Random::Range(3, 5);
        EXPECT_TRUE(r == 3 || r == 4);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}
