/*
 * Fails unless the primary screen measures at least 1280 by 1024 pixels.
 */
#include <gtest/gtest.h>
#include <windows.h>
TEST(Bench, DesktopIsLargeEnough) {
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_GE(GetSystemMetrics(SM_CYSCREEN), 1024);
}
