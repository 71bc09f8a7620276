/*
 * Asks the processor by CPUID what it can run, once, and keeps the answer in a function-local
 * static that later calls share; on architectures other than x86 every feature stays false.
 */
#include "conversion/wrapping/ProcessorFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace foldwright {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Whether PDEP runs in hardware: everywhere but on AMD's designs (and Hygon's, which are
// AMD's) before family 19h.
bool RunsPdepFast() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    const bool amdDesign =
        (ebx == 0x68747541 && edx == 0x69746e65 && ecx == 0x444d4163) ||  // AuthenticAMD
        (ebx == 0x6f677948 && edx == 0x6e65476e && ecx == 0x656e6975);    // HygonGenuine
    __cpuid(1, eax, ebx, ecx, edx);
    const unsigned baseFamily = (eax >> 8) & 0xF;
    // The extended family is added only to a base family of 0xF: base 15 with extended 10 gives
    // 25, which is 0x19 and so counts as fast.
    const unsigned family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
    return !amdDesign || family >= 0x19;
}

ProcessorFeatures AskProcessor() {
    __builtin_cpu_init();
    ProcessorFeatures has;
    has.sse2 = __builtin_cpu_supports("sse2") != 0;
    has.avx2 = __builtin_cpu_supports("avx2") != 0;
    has.fastBitCounting = __builtin_cpu_supports("popcnt") != 0 &&
                          __builtin_cpu_supports("bmi2") != 0 && RunsPdepFast();
    return has;
}
#else
ProcessorFeatures AskProcessor() {
    return {};
}
#endif

}  // namespace

const ProcessorFeatures& ThisProcessor() {
    // Initialised by the first call; threads that call meanwhile wait for it to finish.
    static const ProcessorFeatures features = AskProcessor();
    return features;
}

}  // namespace foldwright
