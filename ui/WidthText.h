#pragma once

#include <string_view>
#include <variant>

#include "conversion/wrapping/LineWidth.h"

namespace foldwright::ui {

struct Width {
    double value;         // the number as written, which the confirmation below 20 looks at
    LineWidth lineWidth;  // that number rounded half to even: the width that wrapping uses
};

enum class WidthTextError {
    NotANumber,  // not of the form [sign] digits [. digits], blanks around it allowed
    OutOfRange,  // rounds to a value outside -32768..32767
};

// Reads the width text: an optional + or -, then digits with an optional decimal point (5, 5.,
// .5 and 19.5 are numbers), with blanks allowed before and after it. The point is always '.',
// whatever the user's locale; no exponent, comma or hexadecimal form.
std::variant<Width, WidthTextError> ParseWidthText(std::string_view text);

}  // namespace foldwright::ui
