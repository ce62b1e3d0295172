#include "app/frame_composition.h"

#include <gtest/gtest.h>

namespace {

TEST(HpText, WholeNumbersWithoutDecimals) {
    EXPECT_EQ(hpText(2000.0f), "HP: 2000");
    EXPECT_EQ(hpText(1999.0f), "HP: 1999");
    EXPECT_EQ(hpText(0.0f), "HP: 0");
}

}  // namespace
