#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/files/FileError.h"
#include "conversion/files/WritingWay.h"
#include "conversion/wrapping/LineWidth.h"
#include "conversion/wrapping/TextMeasure.h"

namespace foldwright {

// The texts that the conversion command shows.
namespace messages {

inline constexpr std::string_view SameFile = "\"Source\" and \"Save\" files can not be the same.";
inline constexpr std::string_view Complete = "Conversion complete.";

inline constexpr std::string_view StandardInputInPlace =
    "Standard input (\"-\") can not be converted in place: there is no file to replace.";
// A width below 20 that reached the conversion without the user's yes.
std::string UnconfirmedWidth(LineWidth width);

// "Conversion complete.", followed, when some lines had to be left longer than the width, by
// how many and why.
std::string Completion(std::uint64_t overlongLines, LineWidth width,
                       Count count = Count::Characters);
// How many lines (at least one) had to be left longer than the width, and why; the width in
// the unit that it was counted in.
std::string OverlongLines(std::uint64_t overlongLines, LineWidth width,
                          Count count = Count::Characters);

// Each path below is given as the front end shows it; the message puts it in double quotes.
std::string CannotOpenSource(std::string_view path, const FileError& error);
std::string CannotReadSource(std::string_view path, const FileError& error);
std::string Utf16Source(std::string_view path);
std::string Utf32Source(std::string_view path);
std::string SourceInUse(std::string_view path);
std::string CannotOpenDestination(std::string_view path, const FileError& error);
std::string DestinationInUse(std::string_view path);
// In place: a file that could only be written where it stands, and why.
std::string NotReplaceable(std::string_view path, InPlaceReason reason);
// In place: two of the paths given reach one file.
std::string NamedTwice(std::string_view path);
// A pattern of names that matched no file.
std::string NoFileMatches(std::string_view pattern);
// In place: the path named another file once opened again, as after another program's save.
std::string ReplacedWhileOpening(std::string_view path);
// What a conversion that stopped once it had begun to write left of the save file, as the last
// sentence of its message: incomplete where it was written in place; else not changed, or not
// created when there was none.
std::string SaveFileLeft(std::string_view path, WritingWay::Kind way);
// A failure once writing has begun: its reason, and what is left of the save file.
std::string ConversionFailed(std::string_view sourcePath, std::string_view destinationPath,
                             const FileError& error, WritingWay::Kind way);
std::string SourceChangedWhileConverting(std::string_view sourcePath,
                                         std::string_view destinationPath, WritingWay::Kind way);
// Another program saved a file at the save file's path while the conversion ran, so the new
// copy did not take its place.
std::string SaveFileSuperseded(std::string_view path, WritingWay::Kind way);
// Another program holds the save file open so that its new copy could not take its place.
std::string SaveFileHeldOpen(std::string_view path);
// Memory ran out: the save file is as it was if its writing had not started yet, and as the way
// of writing it leaves it if it had.
std::string OutOfMemory(std::string_view sourcePath, std::string_view destinationPath,
                        WritingWay::Kind way, bool writingStarted);

}  // namespace messages

}  // namespace foldwright
