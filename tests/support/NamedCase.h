#pragma once

#include <gtest/gtest.h>

#include <string>

namespace foldwright::testing {

// Names each case of a table of parameterised tests after its `name` member, which must be a
// valid test name (letters, digits and underscores).
struct NamedCase {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace foldwright::testing
