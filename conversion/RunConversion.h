#pragma once

#include <cstdint>

#include "conversion/ConversionRequest.h"
#include "conversion/ConversionServices.h"
#include "conversion/MessageBoxService.h"
#include "conversion/wrapping/LineWidth.h"

namespace foldwright {

enum class ConversionOutcome {
    Converted,    // the destination holds the wrapped copy; "Conversion complete." was shown
    SameFile,     // the two names are one file
    InUse,        // another conversion holds one of the files
    Unconfirmed,  // a width below 20 that the user did not confirm
    Failed,       // a file could not be opened, read, written or closed, or it changed
    // In place: the file could only have been written where it stands, which would destroy it
    // while it is read.
    NotReplaceable,
};

// How a conversion ended, as data for the front end.
struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Failed;
    // Converted: how many lines held a word longer than the width, written whole.
    std::uint64_t overlongLines = 0;
    // Converted: the width that the lines were wrapped to, which words longer than it exceed.
    LineWidth lineWidth = 0;
    // Converted in place: nothing would have changed, and the file was left as it was.
    bool unchanged = false;
};

// The "Convert file" command once the front end has its request. Refuses two paths spelled
// alike and an unconfirmed width below 20 (asking nothing: the question is the front end's),
// converts the source into the destination through WrapLines and reports the outcome through
// the services' message boxes: every outcome shows exactly one report, except a conversion
// whose front end reports success itself. Refusals touch no file; the source is never written;
// the destination is opened only after the source and written only once it is known not to be
// the source (also through links and layered file systems) and not to be in use by another
// conversion. Where the file layer can, the wrapped copy goes to a new file that takes the
// destination's place only once it is whole, so that a failure leaves the destination as it
// was; otherwise the destination is emptied and written in place. Both files are closed, the
// destination first, before the last message shows. A request in place converts a file onto
// itself as ConversionRequest says.
ConversionResult RunConversion(const ConversionRequest& request,
                               const ConversionServices& services);

}  // namespace foldwright
