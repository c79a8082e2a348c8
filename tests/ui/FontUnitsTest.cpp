#include "FontUnits.h"

#include <gtest/gtest.h>

#include <limits>

namespace miravesk {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// The forms' pane font: 8 points at 96 dots per inch is a character height of 11 pixels.
static_assert(PixelHeightFromPoints(8, 96) == -11);
static_assert(PointsFromPixelHeight(-11, 96) == 8);

struct MulDivCase {
    std::int32_t number;
    std::int32_t numerator;
    std::int32_t denominator;
    std::int32_t expected;
};

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTest,
    testing::Values(MulDivCase{8, 96, 72, 11}, MulDivCase{-11, 72, 96, -8}, MulDivCase{3, 1, 2, 2},
                    MulDivCase{-3, 1, 2, -2}, MulDivCase{3, -1, 2, -2}, MulDivCase{-3, 1, -2, 2},
                    MulDivCase{5, 1, 4, 1}, MulDivCase{7, 1, 4, 2}, MulDivCase{-5, 1, 4, -1},
                    MulDivCase{-7, 1, 4, -2}, MulDivCase{1, 1, 3, 0}, MulDivCase{2, 1, 3, 1},
                    MulDivCase{0, 5, -3, 0},
                    // Exact results at the edges of the 32-bit range still fit.
                    MulDivCase{kIntMax, kIntMax, kIntMax, kIntMax},
                    MulDivCase{kIntMin, kIntMin, kIntMin, kIntMin},
                    MulDivCase{kIntMin, 1, 1, kIntMin},
                    // A zero divisor or a result outside 32 bits gives -1.
                    MulDivCase{1, 1, 0, -1}, MulDivCase{kIntMax, 2, 1, -1},
                    MulDivCase{kIntMin, -1, 1, -1}, MulDivCase{kIntMin, kIntMin, 1, -1}));

struct FontSizeCase {
    std::int32_t points;
    std::int32_t dotsPerInch;
    std::int32_t height;
};

class FontSizeTest : public testing::TestWithParam<FontSizeCase> {};

TEST_P(FontSizeTest, PointsAndPixelHeightConvertBothWays) {
    const FontSizeCase& c = GetParam();
    EXPECT_EQ(PixelHeightFromPoints(c.points, c.dotsPerInch), c.height);
    EXPECT_EQ(PointsFromPixelHeight(c.height, c.dotsPerInch), c.points);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontSizeTest,
                         testing::Values(FontSizeCase{8, 96, -11}, FontSizeCase{9, 96, -12},
                                         FontSizeCase{10, 96, -13}, FontSizeCase{12, 96, -16},
                                         FontSizeCase{8, 120, -13}, FontSizeCase{10, 120, -17},
                                         FontSizeCase{8, 144, -16}, FontSizeCase{0, 96, 0}));

TEST(FontSizeTest, RoundingCanMoveASizeToItsNeighbour) {
    // 11 points is 14.67 pixels at 96 dpi, held as 15, which reads back as 11.25, so 11 again;
    // 14 pixels read as 10.5 points come back as 11 points and 15 pixels.
    EXPECT_EQ(PixelHeightFromPoints(11, 96), -15);
    EXPECT_EQ(PointsFromPixelHeight(-15, 96), 11);
    EXPECT_EQ(PointsFromPixelHeight(-14, 96), 11); // 10.5 rounds up
    EXPECT_EQ(PixelHeightFromPoints(PointsFromPixelHeight(-14, 96), 96), -15);
}

TEST(FontSizeTest, ExtremeSizesDoNotOverflow) {
    EXPECT_EQ(PointsFromPixelHeight(kIntMin, 72), kIntMax);
}

} // namespace
} // namespace miravesk
