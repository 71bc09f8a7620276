#pragma once

#include <gtest/gtest.h>

#include <string>

#include "conversion/output/WritingThreadChoice.h"

namespace foldwright::testing {

// Both ways a conversion writes, for tests that must see the same outcome either way: on the
// converting thread, and on a writing thread of its own.
inline auto WritingWays() {
    return ::testing::Values(WritingThreadChoice::Never, WritingThreadChoice::Always);
}

struct NameOfWritingWay {
    std::string operator()(const ::testing::TestParamInfo<WritingThreadChoice>& info) const {
        return info.param == WritingThreadChoice::Never ? "calling_thread" : "writing_thread";
    }
};

}  // namespace foldwright::testing
