#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/files/FileError.h"
#include "conversion/wrapping/LineWidth.h"

namespace foldwright {

// The texts that the conversion command shows.
namespace messages {

inline constexpr std::string_view SameFile = "\"Source\" and \"Save\" files can not be the same.";
inline constexpr std::string_view Complete = "Conversion complete.";

// A width below 20 that reached the conversion without the user's yes.
std::string UnconfirmedWidth(LineWidth width);

// "Conversion complete.", followed, when some lines had to be left longer than the width, by
// how many and why.
std::string Completion(std::uint64_t overlongLines, LineWidth width);
// How many lines (at least one) had to be left longer than the width, and why.
std::string OverlongLines(std::uint64_t overlongLines, LineWidth width);

// Each path below is given as the front end shows it; the message puts it in double quotes.
std::string CannotOpenSource(std::string_view path, const FileError& error);
std::string CannotReadSource(std::string_view path, const FileError& error);
std::string Utf16Source(std::string_view path);
std::string Utf32Source(std::string_view path);
std::string SourceInUse(std::string_view path);
std::string CannotOpenDestination(std::string_view path, const FileError& error);
std::string DestinationInUse(std::string_view path);
// A failure once the save file has been emptied: its reason, and that the save file is
// incomplete.
std::string ConversionFailed(std::string_view sourcePath, std::string_view destinationPath,
                             const FileError& error);
std::string SourceChangedWhileConverting(std::string_view sourcePath,
                                         std::string_view destinationPath);
// Memory ran out: the save file is as it was if it had not been emptied yet, and incomplete if
// it had.
std::string OutOfMemory(std::string_view sourcePath, std::string_view destinationPath,
                        bool destinationEmptied);

}  // namespace messages

}  // namespace foldwright
