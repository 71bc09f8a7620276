// Common controls 6, which the program's manifest (linked into the tests too) asks for, as the
// program loads them before its first window.
#include <gtest/gtest.h>

#include "conversion/windows/WindowsApi.h"

#include <commctrl.h>

namespace {

class CommonControls : public ::testing::Environment {
public:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new CommonControls);

}  // namespace
