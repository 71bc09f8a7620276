#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/ConversionServices.h"
#include "conversion/MessageBoxService.h"
#include "conversion/wrapping/LineWidth.h"

namespace foldwright {

// A path text equal to this, exactly, means that no file has been chosen.
inline constexpr std::string_view NoFileMarker = "(None)";
// A width below this needs the user's confirmation.
inline constexpr double SuggestedMinimumWidth = 20;

enum class ConversionOutcome {
    Converted,     // the destination holds the wrapped copy; "Conversion complete." was shown
    NotSet,        // a path was "(None)"
    SameFile,      // the two paths name one file
    InUse,         // another conversion holds one of the files
    Declined,      // the user answered No to the width question
    InvalidWidth,  // the width text holds no usable width
    Failed,        // a file could not be opened, read, written or closed, or it changed
};

// How a conversion ended, as data for the front end.
struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Failed;
    // Converted: how many lines held a word longer than the width, written whole.
    std::uint64_t overlongLines = 0;
    // Converted: the width that the lines were wrapped to, which words longer than it exceed.
    LineWidth lineWidth = 0;
};

// The "Convert file" command. Checks the request, asks before a width below 20, converts the
// source into the destination through WrapLines and reports the outcome through `messageBox`:
// every outcome shows exactly one report, except No to the width question, which shows nothing
// more, and a conversion whose front end reports success itself. Refusals touch no file; the source
// is never written; the destination is opened only after the source and emptied only once it is
// known not to be the source (also through links and layered file systems) and not to be in use by
// another conversion. Both files are closed, the destination first, before the last message shows.
ConversionResult RunConversion(const std::string& sourcePath, const std::string& destinationPath,
                               const std::string& widthText, MessageBoxService& messageBox);

// The same with the front end's way of showing names and its observer, on the given file layer
// and block size: the seam through which tests make the files fail or move in small steps.
ConversionResult RunConversion(const std::string& sourcePath, const std::string& destinationPath,
                               const std::string& widthText, const ConversionServices& services);

}  // namespace foldwright
