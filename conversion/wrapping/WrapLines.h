#pragma once

#include <cstdint>

#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/BlockClassifier.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"
#include "conversion/wrapping/TextReader.h"

namespace foldwright {

struct WrapResult {
    // Written lines longer than the width: each is a run of characters without a blank that was
    // longer than the width, written whole rather than cut inside.
    std::uint64_t overlongLines = 0;
};

// Copies the source to the destination line by line. A line longer than `width` characters is
// cut at the rightmost blank among its first width + 1 characters, the blank is dropped, and the
// rest is treated the same way until it fits. When no blank lies within reach, the piece runs to
// the next blank (or the end of the line) and is written whole. A width below 0 behaves as 0.
//
// Lines end at CR LF, a lone CR or a lone LF; every written line ends with the destination's line
// ending (CR LF unless the writer was given another). A UTF-8
// byte-order mark at the start is copied as it stands and counts toward no line. Characters are
// UTF-8 sequences, a stray byte counting as one.
//
// Memory is bounded by the width, not by the length of a line: at most width + 1 characters of a
// line are held at once. Throws FileError when reading or writing fails; neither file is closed.
WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width);

// How WrapLines goes about its work; every setting gives the same bytes, so that tests can hold
// each way to the others on one machine.
struct WrapSettings {
    // How the bytes are classified; a path that this processor cannot run gives way to the
    // portable one. On the AVX2 path the accelerated steps also count characters with POPCNT
    // and BMI2 where the processor runs those fast, and with arithmetic and a table elsewhere.
    ClassifierPath path = FastestClassifierPath();
    // Off, the rule alone does the work, one step after the other, without the shortcuts that
    // take the common cases faster.
    bool accelerated = true;
};

WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width,
                     const WrapSettings& settings);

// WrapLines with the text measured as `measure` says: as above when it counts characters and
// breaks at blanks alone, else on the slower path that looks at every character (WrapMeasured),
// which without a prefix leaves the lines of printable ASCII to the path above
// (WrapInPlainStretches).
WrapResult WrapLines(TextReader& source, TextWriter& destination, LineWidth width,
                     const TextMeasure& measure);

}  // namespace foldwright
