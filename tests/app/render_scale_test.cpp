#include "app/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

struct ScaleCase {
    int width;
    int height;
    float scale;
    PictureSize expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << " at " << c.scale << " gives " << c.expected.width
        << " x " << c.expected.height;
}

class PictureSizeTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(PictureSizeTest, IsTheWindowTimesTheScaleRoundedAndAtLeastAPixel) {
    const ScaleCase& c = GetParam();
    const PictureSize size = scaledPictureSize(c.width, c.height, c.scale);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const ScaleCase kSizes[] = {
    {800, 600, 1.0f, {800, 600}},
    {800, 600, 0.5f, {400, 300}},
    {1920, 1080, 0.5f, {960, 540}},
    {1920, 1080, 0.75f, {1440, 810}},
    {640, 480, 0.5f, {320, 240}},
    // Odd sides: halves round up, the rest to the nearest pixel.
    {801, 601, 0.5f, {401, 301}},
    {799, 599, 0.75f, {599, 449}},
    {1366, 768, 0.85f, {1161, 653}},
    // A step that is no float still rounds as its decimal: 6.5 is 7.
    {10, 10, 0.65f, {7, 7}},
    {1, 1, 1.0f, {1, 1}},
    {1, 1, 0.5f, {1, 1}},
    {3, 1, 0.5f, {2, 1}},
    {0, 0, 1.0f, {1, 1}},
    // Out of range: kept to 0.5 to 1; not a number is the full size.
    {800, 600, 0.25f, {400, 300}},
    {800, 600, 0.0f, {400, 300}},
    {800, 600, -1.0f, {400, 300}},
    {800, 600, 2.0f, {800, 600}},
    {800, 600, kInfinity, {800, 600}},
    {800, 600, -kInfinity, {400, 300}},
    {800, 600, kNaN, {800, 600}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PictureSizeTest, testing::ValuesIn(kSizes));

}  // namespace
