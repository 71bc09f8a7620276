#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace foldwright {

// A file of a conversion as the front end names it: a path, or the program's standard stream
// in that file's role (standard input as the source, standard output as the destination),
// which has no path. A path is taken as it stands: no text in it has a meaning of its own.
struct FileName {
    enum class Kind { Path, StandardStream };

    Kind kind = Kind::Path;
    std::string path;  // of a Path; empty for the standard stream

    // A path is the usual name, so a text converts to one.
    FileName(std::string text) : path(std::move(text)) {}
    FileName(const char* text) : path(text) {}

    static FileName StandardStream() {
        FileName name("");
        name.kind = Kind::StandardStream;
        return name;
    }
    bool isStandardStream() const { return kind == Kind::StandardStream; }

    friend bool operator==(const FileName&, const FileName&) = default;
};

// How messages name the standard streams, which have no path of their own.
inline constexpr std::string_view StandardInputName = "(standard input)";
inline constexpr std::string_view StandardOutputName = "(standard output)";

inline std::string_view SourceNameInMessages(const FileName& name) {
    return name.isStandardStream() ? StandardInputName : std::string_view(name.path);
}

inline std::string_view DestinationNameInMessages(const FileName& name) {
    return name.isStandardStream() ? StandardOutputName : std::string_view(name.path);
}

// Two paths spelled alike name one file, whatever else may be true of them; standard input and
// standard output are two streams, which only their open files can show to be one file.
inline bool SpelledAlike(const FileName& source, const FileName& destination) {
    return !source.isStandardStream() && !destination.isStandardStream() &&
           source.path == destination.path;
}

}  // namespace foldwright
