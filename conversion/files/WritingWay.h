#pragma once

#include <string>

namespace foldwright {

// Why a destination is written where it stands rather than replaced by a new copy.
enum class InPlaceReason {
    NotRegularFile,   // a device, a pipe, a folder, standard output
    SeveralNames,     // hard links, which a new file would part
    OwnerNotKept,     // an owner or group that the user could not give to a new file
    FolderClosed,     // a folder where the file may be written but no new file made
    MountedOnItsOwn,  // a file mounted over a name of its folder
    NoNewCopies,      // a file layer that writes every destination in place
};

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
    // In place: why.
    InPlaceReason inPlaceBecause = InPlaceReason::NotRegularFile;
};

}  // namespace foldwright
