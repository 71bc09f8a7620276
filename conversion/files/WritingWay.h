#pragma once

#include <string>

namespace foldwright {

// How a destination's new content reaches it, decided before anything is written, and so what a
// conversion that stops before its end leaves of the destination.
struct WritingWay {
    enum class Kind {
        // Emptied and written where it stands (devices, pipes, files with several names or an
        // owner that a new file could not be given): what stops the conversion leaves it
        // incomplete.
        InPlace,
        // Replaced by a new copy once that is whole: until then it stays exactly as it was.
        NewCopy,
        // A destination that did not exist, which appears only once whole: until then there is
        // none.
        NewFile,
    };
    Kind kind = Kind::InPlace;
    // Of a new copy or file: the hidden name that it has, or may be given, before it takes the
    // destination's place; empty in place.
    std::string hiddenCopy;
};

}  // namespace foldwright
