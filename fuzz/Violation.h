#pragma once

#include <cstdio>
#include <cstdlib>

namespace foldwright::fuzzing {

// A broken rule of the conversion: says which and ends the run, so that libFuzzer keeps the
// input that broke it.
[[noreturn]] inline void Violation(const char* rule) {
    std::fprintf(stderr, "run_conversion_fuzzer: %s\n", rule);
    std::abort();
}

}  // namespace foldwright::fuzzing
