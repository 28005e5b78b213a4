// The Wine session that scripts/with-wine sets up, as the end-to-end tests
// rely on it: one virtual desktop of 1280 by 1024 pixels.
#include <windows.h>

#include <gtest/gtest.h>

TEST(WineSession, DesktopIsAtLeast1280By1024) {
    EXPECT_GE(GetSystemMetrics(SM_CXSCREEN), 1280) << "the desktop is narrower than 1280 pixels";
    EXPECT_GE(GetSystemMetrics(SM_CYSCREEN), 1024) << "the desktop is lower than 1024 pixels";
}
