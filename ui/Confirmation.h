#pragma once

#include <string_view>

#include "conversion/ConversionRequest.h"
#include "conversion/MessageBoxService.h"

namespace foldwright::ui {

// The texts about the width that a person typed, which the window and the command line share.
namespace messages {

inline constexpr std::string_view WidthQuestion =
    "It is not suggested that you set the maxium line length less than 20 characters. "
    "Would you like to continue?";
inline constexpr std::string_view WidthNotANumber = "The line width must be a number, such as 70.";
inline constexpr std::string_view WidthOutOfRange =
    "The line width must be a number from -32768 to 32767.";

}  // namespace messages

// What a person confirms before a conversion, in the order that both front ends keep: two
// paths spelled alike are refused before anything is asked; then the width text is read, and a
// width below 20 is asked about on the number as written (19.5 asks, and converts with 20). A
// text that holds no width is reported, whole and range included, before anything is asked, so
// that no Yes is followed by a refusal. On success the request has its width and whether it
// was confirmed; false when the conversion is not to go on, its message shown.
bool ConfirmRequest(ConversionRequest& request, std::string_view widthText,
                    MessageBoxService& messageBox);

}  // namespace foldwright::ui
