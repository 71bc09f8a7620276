/*
 * Builds the sentences that a conversion shows, from paths, widths, error reasons and enum values.
 * Nothing is kept between calls: each function returns a new string, and showing it is the
 * caller's part. Small helpers supply the shared pieces, namely quoting, singular or plural, and
 * the refusal of wide text. SaveFileLeft is the closing sentence of the failure messages that tell
 * what became of the save file, so a change to its wording shows in each of them.
 */
#include "conversion/Messages.h"

#include <algorithm>

namespace foldwright::messages {

namespace {

// Adds the two quotes and nothing else: a quote or control character inside the path stays as it
// is, so the path must already be in the form meant for showing.
std::string Quoted(std::string_view path) {
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted.append(1, '"').append(path).append(1, '"');
    return quoted;
}

// Only a count of exactly 1 takes the singular; 0 gives "0 characters".
std::string Plural(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string WideSource(std::string_view path, std::string_view encoding) {
    return "The source file " + Quoted(path) + " is " + std::string(encoding) +
           " text, which can not be converted. Save it as UTF-8 text first.";
}

}  // namespace

std::string Completion(std::uint64_t overlongLines, LineWidth width, Count count) {
    std::string text(Complete);
    // With no overlong lines the text stays a single sentence; otherwise a blank line sets the
    // explanation apart.
    if (overlongLines > 0) {
        text += "\n\n" + OverlongLines(overlongLines, width, count);
    }
    return text;
}

std::string UnconfirmedWidth(LineWidth width) {
    return "The line width " + std::to_string(width) +
           " is below 20 and was not confirmed. Nothing was changed.";
}

std::string OverlongLines(std::uint64_t overlongLines, LineWidth width, Count count) {
    // A negative width becomes 0 before the cast to an unsigned type below, which would turn -1
    // into 18446744073709551615.
    const int limit = std::max<int>(width, 0);
    const bool columns = count == Count::Columns;
    // The unit follows the way the width was counted: one line at width 70 in columns gives "1
    // line has a word longer than 70 columns; the word was written whole on a line of its own."
    return Plural(overlongLines, "line has", "lines have") + " a word longer than " +
           Plural(static_cast<std::uint64_t>(limit), columns ? "column" : "character",
                  columns ? "columns" : "characters") +
           (overlongLines == 1 ? "; the word was written whole on a line of its own."
                               : "; each such word was written whole on a line of its own.");
}

// The reason stands inside the sentence and the full stop is added here, so a reason that brought
// its own would show two.
std::string CannotOpenSource(std::string_view path, const FileError& error) {
    return "Could not open the source file " + Quoted(path) + ": " + error.reason() + ".";
}

std::string CannotReadSource(std::string_view path, const FileError& error) {
    return "Could not read the source file " + Quoted(path) + ": " + error.reason() + ".";
}

std::string Utf16Source(std::string_view path) {
    return WideSource(path, "UTF-16");
}

std::string Utf32Source(std::string_view path) {
    return WideSource(path, "UTF-32");
}

std::string SourceInUse(std::string_view path) {
    return "The source file " + Quoted(path) +
           " is being written by another program or conversion. Nothing was changed.";
}

std::string DestinationInUse(std::string_view path) {
    return "The save file " + Quoted(path) +
           " is in use by another program or conversion. Nothing was changed.";
}

std::string NotReplaceable(std::string_view path, InPlaceReason reason) {
    // Each case supplies a clause that fits after "in place: " and before the full stop. Without a
    // default label, a compiler that warns about unhandled enumerators can point out a reason
    // added later; the empty start only keeps the pointer valid for a value that matches no case.
    const char* why = "";
    switch (reason) {
        case InPlaceReason::NotRegularFile:
            why = "it is not a regular file";
            break;
        case InPlaceReason::SeveralNames:
            why = "it has more than one name (hard links), which a new copy would part";
            break;
        case InPlaceReason::OwnerNotKept:
            why = "its owner or group is one that a new copy could not be given";
            break;
        case InPlaceReason::FolderClosed:
            why = "no new file can be made in its folder";
            break;
        case InPlaceReason::MountedOnItsOwn:
            why = "it is mounted over a name of its own";
            break;
        case InPlaceReason::NoNewCopies:
            why = "its file system can not replace it by a new copy";
            break;
    }
    return "The file " + Quoted(path) + " can not be converted in place: " + why +
           ". Nothing was changed.";
}

std::string NamedTwice(std::string_view path) {
    return "The file " + Quoted(path) +
           " is named more than once (also through another path or link); it was converted"
           " under none of its names. Nothing was changed.";
}

std::string NoFileMatches(std::string_view pattern) {
    return "No file matches " + Quoted(pattern) + ".";
}

std::string ReplacedWhileOpening(std::string_view path) {
    return "The file " + Quoted(path) +
           " was replaced by another program while it was being opened. Nothing was changed.";
}

std::string CannotOpenDestination(std::string_view path, const FileError& error) {
    return "Could not open the save file " + Quoted(path) + ": " + error.reason() + ".";
}

std::string SaveFileLeft(std::string_view path, WritingWay::Kind way) {
    // Only the in-place way leaves a partly written save file; the last branch takes the remaining
    // kind, where no save file existed before.
    const char* left = way == WritingWay::Kind::InPlace   ? " is incomplete."
                       : way == WritingWay::Kind::NewCopy ? " was not changed."
                                                          : " was not created.";
    return "The save file " + Quoted(path) + left;
}

std::string ConversionFailed(std::string_view sourcePath, std::string_view destinationPath,
                             const FileError& error, WritingWay::Kind way) {
    // The role picks both the opening words and the path, but the last sentence is about the save
    // file either way. A failed read with a new copy under way names the source first, then says
    // that the save file "was not changed."
    const bool reading = error.role() == FileRole::Source;
    return std::string(reading ? "Could not read the source file "
                               : "Could not write the save file ") +
           Quoted(reading ? sourcePath : destinationPath) + ": " + error.reason() + ". " +
           SaveFileLeft(destinationPath, way);
}

std::string SourceChangedWhileConverting(std::string_view sourcePath,
                                         std::string_view destinationPath, WritingWay::Kind way) {
    return "The source file " + Quoted(sourcePath) +
           " became shorter while it was being converted. " + SaveFileLeft(destinationPath, way);
}

std::string SaveFileSuperseded(std::string_view path, WritingWay::Kind way) {
    // Only for a new file was the path free at the start, so there the other program "created" the
    // file; otherwise it "replaced" one.
    return std::string(way == WritingWay::Kind::NewFile ? "Another program created"
                                                        : "Another program replaced") +
           " the save file " + Quoted(path) +
           " while the conversion ran. Its file was kept; the converted text was not saved.";
}

std::string SaveFileHeldOpen(std::string_view path) {
    return "The save file " + Quoted(path) + " is in use by another program; it was not changed.";
}

std::string OutOfMemory(std::string_view sourcePath, std::string_view destinationPath,
                        WritingWay::Kind way, bool writingStarted) {
    // Written in place but not yet emptied, the save file is still whole.
    const WritingWay::Kind left =
        !writingStarted && way == WritingWay::Kind::InPlace ? WritingWay::Kind::NewCopy : way;
    // Before writing starts, InPlace is swapped for NewCopy just to get the words "was not
    // changed."; a new file reads "was not created." whether or not writing had started.
    return "There was not enough memory to convert the source file " + Quoted(sourcePath) + ". " +
           SaveFileLeft(destinationPath, left);
}

}  // namespace foldwright::messages
