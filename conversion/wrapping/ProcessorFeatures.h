#pragma once

namespace foldwright {

// What this processor offers the engine's accelerated paths, whatever this build has code for.
struct ProcessorFeatures {
    bool sse2 = false;
    bool avx2 = false;
    // POPCNT and BMI2, with a PDEP that runs fast: AMD's designs before family 19h run it in
    // microcode, dozens to hundreds of cycles, where counting with a table is faster.
    bool fastBitCounting = false;
};

// This processor's features, asked the first time and kept. The processor is asked here rather
// than left to the compiler's start-up code, which a static initializer could run before.
const ProcessorFeatures& ThisProcessor();

}  // namespace foldwright
