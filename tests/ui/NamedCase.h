#pragma once

#include <gtest/gtest.h>

#include <string>

namespace foldwright::testing {

// Names each case of a parameterised test after its `name` member.
struct NamedCase {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace foldwright::testing
