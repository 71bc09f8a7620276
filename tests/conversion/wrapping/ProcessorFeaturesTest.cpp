#include "conversion/wrapping/ProcessorFeatures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace foldwright {
namespace {

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
// The flags that the kernel found on the first processor: an account of the processor that does
// not go through the engine's own question, so that a wrong answer there (a path never taken,
// and so never tested) shows.
std::set<std::string> KernelsFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            std::istringstream words(line.substr(line.find(':') + 1));
            return {std::istream_iterator<std::string>(words), {}};
        }
    }
    return {};
}

TEST(ProcessorFeatures, AgreeWithTheKernel) {
    const std::set<std::string> flags = KernelsFlags();
    ASSERT_FALSE(flags.empty()) << "no flags line in /proc/cpuinfo";
    const ProcessorFeatures& has = ThisProcessor();
    EXPECT_EQ(has.sse2, flags.contains("sse2"));
    EXPECT_EQ(has.avx2, flags.contains("avx2"));
    if (has.fastBitCounting) {
        EXPECT_TRUE(flags.contains("popcnt") && flags.contains("bmi2"));
    }
}
#endif

TEST(ProcessorFeatures, AreAskedOnce) {
    EXPECT_EQ(&ThisProcessor(), &ThisProcessor());
}

}  // namespace
}  // namespace foldwright
