#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace GeometryTest_file {

using platform::Matrix2D;
using platform::MatrixTransformation2D;
using platform::Vec2;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
// Rotations by pi/2 in float leave cos at about -4e-8; over a few hundred pixels that is far
// below anything that can move a pixel.
constexpr float kTolerance = 1e-4f;

struct TransformCase {
    const char* name;
    std::optional<Vec2> scalingCenter;
    float scalingRotation;
    std::optional<Vec2> scaling;
    std::optional<Vec2> rotationCenter;
    float rotation;
    std::optional<Vec2> translation;
    std::vector<std::pair<Vec2, Vec2>> points; // input, expected output
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

const Vec2* Ptr(const std::optional<Vec2>& v) {
    return v ? &*v : nullptr;
}

class MatrixTransformationTest : public testing::TestWithParam<TransformCase> {};

TEST_P(MatrixTransformationTest, MapsPointsAsComputedByHand) {
    const TransformCase& c = GetParam();
    const Matrix2D m = MatrixTransformation2D(Ptr(c.scalingCenter), c.scalingRotation, Ptr(c.scaling),
                                              Ptr(c.rotationCenter), c.rotation, Ptr(c.translation));
    for (const auto& [in, expected] : c.points) {
        const Vec2 out = m.Apply(in);
        EXPECT_NEAR(out.x, expected.x, kTolerance) << "from (" << in.x << ", " << in.y << ")";
        EXPECT_NEAR(out.y, expected.y, kTolerance) << "from (" << in.x << ", " << in.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MatrixTransformationTest,
    testing::Values(
        TransformCase{"Identity", {}, 0.0f, {}, {}, 0.0f, {}, {{{3, -7}, {3, -7}}, {{0, 0}, {0, 0}}}},
        TransformCase{
            "ScaleAboutOrigin", {}, 0.0f, Vec2{2, 3}, {}, 0.0f, {}, {{{5, 7}, {10, 21}}, {{-1, 2}, {-2, 6}}}},
        TransformCase{"ScaleAboutCentre",
                      Vec2{10, 20},
                      0.0f,
                      Vec2{2, 3},
                      {},
                      0.0f,
                      {},
                      {{{10, 20}, {10, 20}}, {{11, 21}, {12, 23}}}},
        // Scaling (2, 1) along axes turned by pi/4: stretches the down-right diagonal (on screen)
        // and leaves the up-right one alone. Taking the turn the other way round swaps them.
        TransformCase{"ScaleAlongTurnedAxes",
                      Vec2{10, 10},
                      kQuarterPi,
                      Vec2{2, 1},
                      {},
                      0.0f,
                      {},
                      {{{11, 11}, {12, 12}}, {{11, 9}, {11, 9}}}},
        TransformCase{"RotateQuarterTurnAboutPoint",
                      {},
                      0.0f,
                      {},
                      Vec2{100, 50},
                      kHalfPi,
                      {},
                      {{{110, 50}, {100, 60}}, {{100, 40}, {110, 50}}, {{100, 50}, {100, 50}}}},
        TransformCase{"TranslationComesLast",
                      {},
                      0.0f,
                      Vec2{2, 3},
                      Vec2{0, 0},
                      kHalfPi,
                      Vec2{5, 7},
                      {{{1, 0}, {5, 9}}, {{0, 1}, {2, 7}}}},
        // The game's draw idiom: scale (2, 2) about the origin, then a quarter turn about P; the
        // sprite sits at P / 2 with centre (8, 8) of a 16 x 16 cell, so cell (x, y) starts at
        // (x - 8 + 150, y - 8 + 100). The centre lands on P, the top-left corner at P + (16, -16).
        TransformCase{"DrawIdiom",
                      {},
                      0.0f,
                      Vec2{2, 2},
                      Vec2{300, 200},
                      kHalfPi,
                      {},
                      {{{150, 100}, {300, 200}}, {{142, 92}, {316, 184}}, {{158, 108}, {284, 216}}}}),
    [](const testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST(Matrix2DTest, RotationTurnsClockwiseOnAYDownScreen) {
    // x' = x cos - y sin, y' = x sin + y cos: right turns to down.
    const Vec2 p = Matrix2D::Rotation(kHalfPi).Apply({1, 0});
    EXPECT_NEAR(p.x, 0.0f, kTolerance);
    EXPECT_NEAR(p.y, 1.0f, kTolerance);
}

TEST(Matrix2DTest, ProductAppliesLeftFactorFirst) {
    const Matrix2D translateThenScale = Matrix2D::Translation(1, 0) * Matrix2D::Scaling(2, 3);
    const Vec2 p = translateThenScale.Apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);

    const Matrix2D scaleThenTranslate = Matrix2D::Scaling(2, 3) * Matrix2D::Translation(1, 0);
    const Vec2 q = scaleThenTranslate.Apply({1, 1});
    EXPECT_FLOAT_EQ(q.x, 3.0f);
    EXPECT_FLOAT_EQ(q.y, 3.0f);
}

TEST(Matrix2DTest, ProductCombinesTurnsAndCarriesTranslationThroughThem) {
    const Vec2 turned = (Matrix2D::Rotation(0.3f) * Matrix2D::Rotation(0.5f)).Apply({7, 3});
    const Vec2 expected = Matrix2D::Rotation(0.8f).Apply({7, 3});
    EXPECT_NEAR(turned.x, expected.x, kTolerance);
    EXPECT_NEAR(turned.y, expected.y, kTolerance);

    // Move by (5, -2), then a quarter turn about the origin: (x, y) -> (-y, x).
    const Vec2 moved = (Matrix2D::Translation(5, -2) * Matrix2D::Rotation(kHalfPi)).Apply({1, 0});
    EXPECT_NEAR(moved.x, 2.0f, kTolerance);
    EXPECT_NEAR(moved.y, 6.0f, kTolerance);
}

} // namespace

} // namespace GeometryTest_file
