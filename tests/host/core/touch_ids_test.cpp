// Finger ids: small, stable while a finger is down, reused once it lifts, never the mouse's 0.
#include <gtest/gtest.h>

#include "host/core/touch_ids.h"

namespace {

TEST(TouchIds, FingersGetTheLowestFreeIdFromOne) {
    TouchIds ids;
    EXPECT_EQ(ids.press(9000000001LL), 1);
    EXPECT_EQ(ids.press(42), 2);
    EXPECT_EQ(ids.press(42), 2);  // a repeated down keeps its id
    EXPECT_EQ(ids.find(9000000001LL), 1);
    EXPECT_EQ(ids.lift(9000000001LL), 1);
    EXPECT_EQ(ids.find(9000000001LL), -1);
    EXPECT_EQ(ids.press(7), 1);  // the freed id comes back
    EXPECT_EQ(ids.lift(12345), -1);
    EXPECT_EQ(ids.down(), 2u);
}

}  // namespace
