// Common controls 6, which the program's manifest (linked into the tests too) asks for, as the
// program loads them before its first window. Without an X server Wine fails to create a window
// and then hangs, so the tests stop first and say why.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

namespace {

class CommonControls : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr)
            << "the window's tests need an X server in DISPLAY (scripts/headless gives one)";
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new CommonControls);

}  // namespace
